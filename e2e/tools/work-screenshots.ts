// Screenshots of the work panels on the real program under Xvfb (openbox and
// xcompmgr), in both themes, against the reference server's demo team, into
// docs/work-views/: the my-tasks panel, the manager overview, the seven-day
// chart, the chat, the briefing and the check-in.
//   npx tsx tools/work-screenshots.ts [part...]     (needs e2e/build.sh first)
// In-between states (a request on its way, an empty or failed briefing) are
// made by holding or answering the page's own requests (harness/held-requests.ts).
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { startDesktop, type Desktop } from '../harness/desktop';
import { releaseRequests, steerRequests } from '../harness/held-requests';
import { pageInput, type PageInput } from '../harness/page-input';
import { startProgram, type Program } from '../harness/program';
import { run, sleep, start, waitFor } from '../harness/processes';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { startTrayMenu, type TrayMenu } from '../harness/tray-menu';
import { attachDriver, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';
import { freePort } from '../harness/ports';
import { holdPortSilently } from '../harness/silent-port';

type Theme = 'light' | 'dark';

const docs = fileURLToPath(new URL('../../docs/work-views/', import.meta.url));
const PANEL = '[data-testid="panel"]';
const LONG_TITLE = '公会战跨服匹配在高峰时段的排队超时与战力区间动态放宽策略全面复盘及优化';
const MARKUP_TITLE = '<b>粗体</b> 与 <img src=x onerror=alert(1)> 的标题';

interface Scene {
  desktop: Desktop;
  server: ServerProcess;
  page: PageDriver;
  input: PageInput;
  tray: TrayMenu;
  theme: Theme;
}

async function shotOf(scene: Scene, name: string, selectors: string) {
  await sleep(700);
  const box = await scene.page.execute<{ x: number; y: number; w: number; h: number }>(
    `const boxes = [...document.querySelectorAll(arguments[0])].map((el) => el.getBoundingClientRect());
     const left = Math.min(...boxes.map((b) => b.left)), top = Math.min(...boxes.map((b) => b.top));
     const right = Math.max(...boxes.map((b) => b.right)), bottom = Math.max(...boxes.map((b) => b.bottom));
     return { x: Math.max(0, left - 16), y: Math.max(0, top - 16), w: right - left + 32, h: bottom - top + 32 };`,
    selectors,
  );
  const file = `${docs}${name}-${scene.theme}.png`;
  const crop = `${Math.round(box.w)}x${Math.round(box.h)}+${Math.round(box.x)}+${Math.round(box.y)}`;
  await run('import', ['-window', 'root', '-crop', crop, '+repage', file], scene.desktop.env);
  console.log(file);
}

const panelShot = (scene: Scene, name: string) => shotOf(scene, name, PANEL);

/** The pet and its panel, for what is drawn outside the panel (the thought cloud). */
const screenShot = (scene: Scene, name: string) => shotOf(scene, name, `${PANEL}, .pet-block, .thought-cloud`);

/** Scrolls the panel's body so that the element's top (or, with `end`, the body's end) is in view. */
async function scrollPanel(scene: Scene, selector: string | 'end') {
  await scene.page.execute(
    `const body = document.querySelector('.panel__body');
     if (arguments[0] === 'end') body.scrollTop = body.scrollHeight;
     else body.scrollTop += document.querySelector(arguments[0]).getBoundingClientRect().top - body.getBoundingClientRect().top;`,
    selector,
  );
  await sleep(300);
}

/** The server's answer to `login`'s request; a refusal throws, so a scene never goes on from a step that did not happen. */
async function ask<T>(scene: Scene, login: string, path: string, body?: unknown): Promise<T> {
  const { token } = await scene.server.token(login);
  const response = await fetch(`${scene.server.api}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${token}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return (await response.json()) as T;
}

const api = async <T>(scene: Scene, login: string, path: string, body?: unknown): Promise<T> =>
  (await ask<{ data: T }>(scene, login, path, body)).data;

async function taskId(scene: Scene, title: string): Promise<string> {
  const tasks = await api<{ id: string; title: string }[]>(scene, 'boss', '/tasks?pageSize=5000&excludeArchived=true');
  return tasks.find((task) => task.title === title)!.id;
}

async function openPanel(scene: Scene, item: string, shows: string) {
  await scene.tray.choose(item);
  await waitForPage(scene.page, `${PANEL} ${shows}`);
}

async function myTasks(scene: Scene) {
  const { page, input } = scene;
  await openPanel(scene, '任务面板', '.my-tasks');
  await input.click('.task-card__head');
  await panelShot(scene, 'tasks-member');
  await input.click('.task-card__head[aria-expanded="true"]');
  await scrollPanel(scene, '.my-tasks');
  await panelShot(scene, 'tasks-titles');
  await steerRequests(page, 'estimate-propose', { hold: true });
  await scrollPanel(scene, '.estimate-row');
  await input.click('.estimate-row button');
  await waitFor('the row to send', () => page.execute<boolean>(`return document.querySelector('.estimate-row button').textContent === '...';`));
  await panelShot(scene, 'tasks-estimate-sending');
  await releaseRequests(page);
}

async function say(scene: Scene, text: string) {
  const bot = '.chat-message--bot:not(.chat-message--thinking)';
  const before = await scene.page.execute<number>(`return document.querySelectorAll(arguments[0]).length;`, bot);
  await scene.input.typeInto('.chat-input__field', text);
  await xdotool(scene.desktop, 'key', 'Return');
  await waitFor('the answer', () => scene.page.execute<boolean>(`return document.querySelectorAll(arguments[0]).length > arguments[1];`, bot, before), 20_000);
}

async function chat(scene: Scene) {
  const { page, input } = scene;
  await openPanel(scene, 'AI 对话', '.chat-input__field');
  await say(scene, '我有哪些进行中的任务');
  await say(scene, '开始《公会战日志埋点》');
  await panelShot(scene, 'chat-conversation');

  await steerRequests(page, '/pet/chat', { hold: true });
  await input.typeInto('.chat-input__field', '下一步做什么');
  await xdotool(scene.desktop, 'key', 'Return');
  await waitForPage(page, '.chat-message--thinking');
  await screenShot(scene, 'chat-waiting');
  await releaseRequests(page);
  await input.click('[aria-label="历史对话"]');
  await panelShot(scene, 'chat-history');
}

async function briefingAndCheckin(scene: Scene) {
  const { page, input } = scene;
  await openPanel(scene, '今日简报', '.briefing-card');
  await panelShot(scene, 'briefing');
  // Each state loads as the panel opens, here from another panel.
  const reopen = async (shows: string) => {
    await openPanel(scene, '任务面板', '.my-tasks');
    await openPanel(scene, '今日简报', shows);
  };
  await steerRequests(page, '/briefing/today', { answer: { status: 200, body: { date: null, payload: {} } } });
  await reopen('.briefing__note');
  await panelShot(scene, 'briefing-empty');
  await steerRequests(page, '/briefing/today', { answer: { status: 500, body: { error: 'internal' } } });
  await reopen('.briefing__failed');
  await panelShot(scene, 'briefing-failed');
  await releaseRequests(page);
  // The failure's notice gone, so that it covers nothing.
  await page.execute(`window.__plumwickPet.notices.getState().clear();`);
  await sleep(1000);

  const pet = await waitForPage(page, '[data-testid="pet-hit-area"]');
  await xdotool(scene.desktop, 'mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
  await xdotool(scene.desktop, 'click', '3');
  await input.click(await input.byText('[data-testid="context-menu"] [role="menuitem"]', '每日站会'));
  await input.typeInto('.checkin textarea:nth-of-type(1)', '公会战匹配服务联调完成');
  await input.typeInto('.checkin textarea:nth-of-type(2)', '结算接口补充幂等校验');
  await input.click('.checkin__mood:nth-child(4)');
  await panelShot(scene, 'checkin-form');
  await input.click('.checkin button[type="submit"]');
  await waitForPage(page, '.checkin--done');
  await panelShot(scene, 'checkin-done');
}

async function manager(scene: Scene) {
  const { page, input } = scene;
  await signIn(page, scene.server, { login: 'lead-tech', storage: { 'pet-theme': scene.theme } });
  await openPanel(scene, '任务面板', '.overview__section');
  await panelShot(scene, 'overview');
  await input.click(await input.byText('[role="tab"]', '我的任务'));
  await input.click('.task-card__head');
  await panelShot(scene, 'tasks-manager-audit');
  await input.click(await input.byText('[role="tab"]', '时间轴'));
  await waitForPage(page, '.gantt__bar');
  await panelShot(scene, 'gantt-mine');
  await input.click(await input.byText('.gantt button', '全部'));
  await waitForPage(page, '.gantt__bar:not(.gantt__bar--mine)');
  await panelShot(scene, 'gantt-all');
}

async function emptyViews(scene: Scene) {
  const { page, input } = scene;
  // A member with only to-dos: the list and an empty chart under it.
  await signIn(page, scene.server, { login: 'liuyang', storage: { 'pet-theme': scene.theme } });
  await openPanel(scene, '任务面板', '.gantt');
  await scrollPanel(scene, 'end');
  await panelShot(scene, 'gantt-empty');
  // The boss's only task approved: nothing left to list. The server takes a
  // transition only when triggeredBy names the user who sends it.
  const { userId: boss } = await scene.server.token('boss');
  await ask(scene, 'boss', `/tasks/${await taskId(scene, '年度版本路线图')}/transition`, { event: 'APPROVE_REVIEW', triggeredBy: boss });
  await signIn(page, scene.server, { login: 'boss', storage: { 'pet-theme': scene.theme } });
  await openPanel(scene, '任务面板', '[role="tab"]');
  await input.click(await input.byText('[role="tab"]', '我的任务'));
  await waitForPage(page, '.my-tasks__empty');
  await panelShot(scene, 'tasks-empty');
}

/**
 * One reply holding the server's own proposals for five asks, each card then
 * brought to one of its states: done and failed by the server (the second
 * completion of the same task is refused), cancelled, executing while its
 * request is held, and pending.
 */
async function chatCards(scene: Scene) {
  const { page, input } = scene;
  const { userId } = await scene.server.token('wanghao');
  const asks = ['完成《公会战结算接口》', '《商城订单幂等处理》卡住了', '完成《公会战结算接口》', '完成《公会战匹配服务》', '开始《公会战日志埋点》'];
  const proposals: unknown[] = [];
  for (const message of asks) {
    const answer = await ask<{ pendingActions?: unknown[] }>(scene, 'wanghao', '/pet/chat', { userId, message });
    proposals.push(answer.pendingActions![0]);
  }
  await openPanel(scene, 'AI 对话', '.chat-input__field');
  await input.click('[aria-label="新建对话"]');
  const reply = '好的，这几件事 vu 都可以帮你做：\n先把结算接口收尾，再记下订单处理的阻塞。\n确认哪一项，vu 就去执行哪一项。';
  await steerRequests(page, '/pet/chat', { answer: { status: 200, body: { reply, pendingActions: proposals } } });
  await input.typeInto('.chat-input__field', '整理任务');
  await xdotool(scene.desktop, 'key', 'Return');
  await waitFor('five cards', () => page.execute<boolean>(`return document.querySelectorAll('.action-card').length === 5;`));
  await releaseRequests(page);
  await page.execute(`document.querySelectorAll('.action-card').forEach((card, i) => card.setAttribute('data-e2e-card', i));`);
  const card = (i: number) => `[data-e2e-card="${i}"]`;
  const reaches = (i: number, state: string) =>
    waitFor(`card ${i} ${state}`, () => page.execute<boolean>(`return document.querySelector(arguments[0]).dataset.state === arguments[1];`, card(i), state));

  await input.click(await input.byText(`${card(0)} button`, '✓ 确认执行'));
  await reaches(0, 'done');
  await input.click(await input.byText(`${card(1)} button`, '✕ 取消'));
  await reaches(1, 'cancelled');
  await input.click(await input.byText(`${card(2)} button`, '✓ 确认执行'));
  await reaches(2, 'failed');
  await steerRequests(page, '/pet/confirm-action', { hold: true });
  await input.click(await input.byText(`${card(3)} button`, '✓ 确认执行'));
  await reaches(3, 'executing');
  // Five cards are taller than the panel: the reply with the first two, then the last three.
  await scrollPanelBox(scene, '.chat__messages', '.chat-message--bot:last-child');
  await panelShot(scene, 'chat-cards');
  await scrollPanelBox(scene, '.chat__messages', card(2));
  await panelShot(scene, 'chat-cards-more');
  await releaseRequests(page);
}

/** Scrolls the box so that the element's top is at the box's top. */
async function scrollPanelBox(scene: Scene, box: string, selector: string) {
  await scene.page.execute(
    `const box = document.querySelector(arguments[0]);
     box.scrollTop += document.querySelector(arguments[1]).getBoundingClientRect().top - box.getBoundingClientRect().top;`,
    box,
    selector,
  );
  await sleep(600);
}

/**
 * The my-tasks panel as each sync badge shows it. The page is pointed at a
 * port that takes connections and never answers, so the first poll on the
 * cached list stays out (同步中…); dropping the port fails it (未能同步); and
 * a cache without its time says 离线数据.
 */
async function syncBadges(scene: Scene) {
  const { page } = scene;
  await signIn(page, scene.server, { login: 'wanghao', storage: { 'pet-theme': scene.theme } });
  const { userId } = await scene.server.token('wanghao');
  await waitFor('a poll to be cached', () => page.execute<boolean>(`return localStorage.getItem(arguments[0]) !== null;`, `pet-task-cache-at:${userId}`));
  const port = await freePort();
  const badge = (text: string) =>
    waitFor(`the badge "${text}"`, () => page.execute<boolean>(`return document.querySelector('.my-tasks__sync')?.textContent.startsWith(arguments[0]) === true;`, text), 90_000);
  for (const [withTime, suffix] of [[true, ''], [false, '-no-time']] as const) {
    const silent = await holdPortSilently(port);
    try {
      await page.execute(
        `localStorage.setItem('pet-api-url', arguments[0]);
         if (!arguments[1]) localStorage.removeItem(arguments[2]);
         location.reload();`,
        `http://127.0.0.1:${port}/api`,
        withTime,
        `pet-task-cache-at:${userId}`,
      );
      await waitForPage(page, '[data-testid="pet-hit-area"]');
      await openPanel(scene, '任务面板', '.my-tasks .task-card');
      await badge('同步中…');
      await panelShot(scene, `tasks-badge-syncing${suffix}`);
    } finally {
      await silent.drop();
    }
    await badge('⚠ 未能同步');
    await panelShot(scene, `tasks-badge-stale${suffix}`);
  }
  await page.execute(`localStorage.setItem('pet-api-url', arguments[0]);`, scene.server.api);
}

async function inTheme(theme: Theme) {
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  let program: Program | undefined;
  let page: PageDriver | undefined;
  const tray = await startTrayMenu(desktop);
  try {
    // Before the server's first task list, which it keeps until it writes a task itself.
    for (const title of [LONG_TITLE, MARKUP_TITLE]) await server.cli('demo', 'assign', 'wanghao', title);
    await run('xsetroot', ['-solid', '#5b7fa6'], desktop.env);
    program = await startProgram(desktop);
    page = await attachDriver(program);
    const storage = { 'pet-theme': theme };
    await signIn(page, server, { login: 'wanghao', storage });
    await sleep(2000);
    const scene: Scene = { desktop, server, page, tray, theme, input: pageInput({ page: () => page!, xdotool: (...args) => xdotool(desktop, ...args) }) };
    for (const [name, part] of Object.entries(PARTS)) if (wanted.length === 0 || wanted.includes(name)) await part(scene);
  } finally {
    tray.close();
    await page?.close();
    await program?.stop();
    await server.stop();
    await keyring.stop();
    await desktop.stop();
  }
}

const PARTS = { myTasks, chat, chatCards, briefingAndCheckin, manager, emptyViews, syncBadges };
// Names of parts to make (all when none is given): npx tsx tools/work-screenshots.ts chat manager
const wanted = process.argv.slice(2);

mkdirSync(docs, { recursive: true });
// THEMES=dark makes one theme only.
for (const theme of (process.env.THEMES?.split(',') ?? ['light', 'dark']) as Theme[]) await inTheme(theme);
process.exit(0);
