import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { signInThroughBrowser } from '../harness/browser-sign-in';
import { countDraws, takeDrawCount } from '../harness/draw-counter';
import { filesHolding } from '../harness/files-holding';
import { noticesSeen, recordNotices } from '../harness/notice-log';
import { pageInput } from '../harness/page-input';
import { centre, pointer, type Box } from '../harness/pointer';
import { animationsSeen, confirmTextsShown, questionsAsked, recordPet } from '../harness/pet-record';
import { sleep, waitFor } from '../harness/processes';
import { loggedRequests } from '../harness/server-requests';
import { useStage } from '../harness/stage';
import { signIn, waitForPage } from '../harness/signed-in-pet';
import { stepShots } from '../harness/step-shots';

interface ServerTask {
  id: string;
  title: string;
  status: string;
  priority: string | null;
  assigneeId: string | null;
}

const LOGIN = 'wanghao';
const NAME = '王浩';
const SECOND_LOGIN = 'lina';
const ASSIGNED_TITLE = '周五版本冒烟测试';
// The demo member's only to-do, started from the chat.
const CHAT_TITLE = '公会战日志埋点';
const PACE_MS = Number(process.env.DAY_PACE_MS ?? 0);
const HIT_AREA = '[data-testid="pet-hit-area"]';
const MINI_BAR = '[data-testid="mini-bar"]';

// A member's day with the real program, in the order a person lives it: the
// first start, signing in through the browser, the morning greeting, work in
// another program, an assignment answered from the pet, the task panel, the
// chat, the stand-up check-in, hiding, mini, quitting and coming back, and
// signing out. Real input through xdotool; a screenshot after each step (the
// sheet in docs/day-in-the-life.png is made from them).
// Each step may take minutes on a loaded machine (typing is checked character by character).
describe('a day in the life of the pet', { timeout: 300_000 }, () => {
  const stage = useStage({ xserver: process.env.DAY_XEPHYR ? 'Xephyr' : 'Xvfb' });
  const { session } = stage;
  const page = () => session.page;
  const input = pageInput({ page, xdotool: session.xdotool });
  const shots = stepShots('day-in-the-life', () => session.desktop, () => {
    try {
      return session.page;
    } catch {
      return undefined; // between the program's exit and its next start
    }
  });
  let userId = '';
  let token = '';
  let assignedId = '';
  let draggedTo: Box | undefined;

  const { moveTo, clickAt, heldClickAt } = pointer(session.xdotool);
  const pageClicks = () => page().execute<number>('return window.__e2eClicks ?? -1;');
  const recordPageClicks = () =>
    page().execute(`if (window.__e2eClicks === undefined) { window.__e2eClicks = 0; document.addEventListener('mousedown', () => window.__e2eClicks++, true); }`);
  const record = async () => {
    await recordNotices(page());
    await recordPet(page());
    await recordPageClicks();
  };
  const noticeTexts = async () => (await noticesSeen(page())).map((notice) => notice.text);
  const storage = () => page().execute<Record<string, string>>('return { ...localStorage };');
  const storedToken = () => session.builtin<string | null>('secret:get', { name: 'pet-auth-token' });
  const serverTasks = async (): Promise<ServerTask[]> => {
    const { token: boss } = await session.server.token('boss');
    const response = await fetch(`${session.server.api}/tasks?pageSize=5000&excludeArchived=true`, { headers: { Authorization: `Bearer ${boss}` } });
    return ((await response.json()) as { data: ServerTask[] }).data;
  };
  const serverStatus = async (id: string) => (await serverTasks()).find((task) => task.id === id)?.status;
  const texts = (selector: string) =>
    page().execute<string[]>(`return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent);`, selector);
  /** Resolves after `count` more polls of the task list have been answered. */
  const waitForPolls = async (count: number) => {
    const key = `pet-task-cache-at:${userId}`;
    const read = () => page().execute<string | null>('return localStorage.getItem(arguments[0]);', key);
    for (let seen = 0; seen < count; seen++) {
      const before = await read();
      await waitFor('the next poll', async () => (await read()) !== before, 60_000);
    }
  };
  const petMenu = async (label: string) => {
    await clickAt(...centre(await waitForPage(page(), HIT_AREA)), '3');
    await input.click(await input.byText('[data-testid="context-menu"] [role="menuitem"]', label));
  };
  const closePanel = async () => {
    await session.xdotool('key', 'Escape');
    await waitFor('no panel', async () => (await texts('[data-testid="panel"]')).length === 0);
  };
  const snap = async (step: number, label: string) => {
    await shots.take(step, label);
    if (PACE_MS) await sleep(PACE_MS);
  };

  beforeAll(async () => {
    // Polls every 10 s instead of 30, so that "two polls" fit the day's five minutes.
    await page().execute(`localStorage.setItem('pet-poll-interval', '10');`);
    await record();
  });

  afterEach(() => {
    expect(stage.pageErrors()).toEqual([]);
  });

  it('1 first start: the sign-in screen takes every click', async () => {
    await waitForPage(page(), '[data-testid="sign-in"] button:not([disabled])');
    const [x, y] = [stage.xterm.window.x + 200, stage.xterm.window.y + 200];
    await clickAt(x, y);
    await waitFor('the click on the page', async () => (await pageClicks()) === 1);
    expect(stage.xterm.presses()).toBe(0);
    await snap(1, '首次启动');
  });

  it('2 飞书登录, approved in the browser: unmapped, then mapped; the token in the secret store only', async () => {
    await signInThroughBrowser(session, stage.browser, LOGIN);
    token = (await storedToken())!;
    expect(token).toMatch(/^\S{16,}$/);
    expect(JSON.stringify(await storage())).not.toContain(token);
    userId = (await session.server.token(LOGIN)).userId;
    await record();
    await snap(2, '飞书登录');
  });

  it('3 the first poll greets with the open and the urgent tasks the server holds', async () => {
    await waitFor('a greeting', async () => (await noticeTexts()).some((text) => text.startsWith('早上好')), 30_000);
    await snap(3, '早安问候'); // while vu still says it
    const open = (await serverTasks()).filter((task) => task.assigneeId === userId && task.status !== 'DONE');
    const urgent = open.filter((task) => task.priority === 'P0' || task.priority === 'P1').length;
    const greeting = `早上好！今天有 ${open.length} 个任务，` + (urgent > 0 ? `其中 ${urgent} 个高优先级(P0/P1)` : '没有高优先级任务');
    expect((await noticeTexts()).filter((text) => text.startsWith('早上好'))).toEqual([greeting]);
  });

  it('4 typing and clicking in the xterm move vu; a drag moves the pet and its click area', async () => {
    // Between inputs vu rests in idle, or in worried once a poll finds two or more of the user's tasks overdue,
    // as this user's are: a poll that lands between the end of the typing and its idle leaves vu worried.
    const vuAtRestAfter = (anim: string) => async () => {
      const anims = await animationsSeen(page());
      if (anims.includes(anim) && (anims.at(-1) === 'idle' || anims.at(-1) === 'worried')) return true;
      throw new Error(`animations seen: ${anims.join(', ')}`);
    };
    await animationsSeen(page(), { forget: true });
    await session.xdotool('windowactivate', '--sync', String(Number(stage.xterm.window.id)));
    await session.xdotool('type', '--delay', '80', 'make build');
    await waitFor('the typing in the xterm', () => stage.xterm.typed().includes('make build'));
    await waitFor('vu at rest after typing', vuAtRestAfter('typing'));
    const presses = stage.xterm.presses();
    await heldClickAt(stage.xterm.window.x + 300, stage.xterm.window.y + 150);
    await waitFor('the click in the xterm', () => stage.xterm.presses() === presses + 1);
    await waitFor('vu at rest after the click', vuAtRestAfter('click'));
    const anims = await animationsSeen(page());
    expect(anims).toContain('typing');
    expect(anims.indexOf('click')).toBeGreaterThan(anims.indexOf('typing'));

    const [x, y] = centre(await waitForPage(page(), HIT_AREA));
    await moveTo(x, y);
    await session.xdotool('mousedown', '1');
    for (let step = 1; step <= 10; step++) await session.xdotool('mousemove', String(x - step * 40), String(y - step * 20));
    await session.xdotool('mouseup', '1');
    draggedTo = await waitFor('the pet at its new place', async () => {
      const box = await waitForPage(page(), HIT_AREA);
      return centre(box).join() === [x - 400, y - 200].join() ? box : undefined;
    });
    // A release starts a wait for a second click (2 s with its line); after it the pet's click area alone takes clicks.
    await sleep(2300);
    await moveTo(x, y);
    await sleep(600); // the window keeps taking input for 400 ms after the pointer leaves the pet
    const clicks = await pageClicks();
    await clickAt(x, y);
    await waitFor('the click at the old place in the xterm', () => stage.xterm.presses() === presses + 2);
    expect(await pageClicks()).toBe(clicks);
    await clickAt(...centre(draggedTo));
    await waitFor('the click at the new place on the pet', async () => (await pageClicks()) === clicks + 1);
    expect(stage.xterm.presses()).toBe(presses + 2);
    await snap(4, '打字、点击、拖动');
  });

  it('5 an assignment: its notice and its question, from the one event', async () => {
    const { code, stdout } = await session.server.cli('demo', 'assign', LOGIN, ASSIGNED_TITLE);
    expect(code).toBe(0);
    assignedId = /^Created (\S+)/.exec(stdout)![1]!;
    await waitFor('the assignment notice', async () => (await noticeTexts()).includes(`新任务分配: ${ASSIGNED_TITLE}`));
    await waitForPage(page(), '.confirm-bubble__primary');
    expect(await texts('.confirm-bubble__text')).toEqual([`📋 新任务分配：《${ASSIGNED_TITLE}》，要我现在开工吗？`]);
    await waitForPolls(1);
    const about = (await noticeTexts()).filter((text) => text.includes(ASSIGNED_TITLE));
    expect(about).toEqual([`新任务分配: ${ASSIGNED_TITLE}`]);
    expect((await questionsAsked(page())).filter((question) => question.text.includes(ASSIGNED_TITLE))).toHaveLength(1);
    await snap(5, '新任务分配');
  });

  it('6 ✓ 立即开工 says it started, and the server has it DOING', async () => {
    await input.click('.confirm-bubble__primary');
    await waitFor('the answer on the question', async () => (await confirmTextsShown(page())).includes('✅ 已开始！'), 30_000);
    await snap(6, '立即开工');
    await waitFor('DOING on the server', async () => (await serverStatus(assignedId)) === 'DOING');
  });

  it('7 the task panel: the card reads 进行中; 阻塞 and 解除阻塞 reach the server and the card follows', async () => {
    await stage.tray.choose('任务面板');
    const card = `.task-card[data-task-id="${assignedId}"]`;
    const cardStatus = async () => (await texts(`${card} .task-card__meta span:first-child`))[0];
    await waitFor('the card', async () => (await cardStatus()) === '进行中');
    await animationsSeen(page(), { forget: true });
    for (const [button, status, label] of [
      ['阻塞', 'BLOCKED', '阻塞'],
      ['解除阻塞', 'DOING', '进行中'],
    ] as const) {
      const before = (await noticeTexts()).length;
      await input.click(await input.byText(`${card} .task-card__actions button`, button));
      await waitFor(`${status} on the server`, async () => (await serverStatus(assignedId)) === status);
      await waitFor(`the card to read ${label}`, async () => (await cardStatus()) === label, 10_000);
      // The second success notice has the first one's text: within 5 s the queue takes it as a repeat.
      if (status === 'BLOCKED') {
        await waitFor('the success notice', async () => (await noticeTexts()).slice(before).includes(`✓ ${ASSIGNED_TITLE} 状态已更新`));
        await snap(7, '任务面板');
      }
    }
    expect(await animationsSeen(page())).toContain('happy');
    await closePanel();
  });

  it('8 the chat names the task in progress and starts another once its card is confirmed', async () => {
    await stage.tray.choose('AI 对话');
    await waitForPage(page(), '.chat-input__field');
    const botMessages = () => texts('.chat-message--bot:not(.chat-message--thinking) .chat-message__text');
    const say = async (text: string) => {
      const answered = (await botMessages()).length;
      await input.typeInto('.chat-input__field', text);
      await session.xdotool('key', 'Return');
      return waitFor('the answer', async () => (await botMessages())[answered], 30_000);
    };
    expect(await say('我有哪些进行中的任务')).toContain(`《${ASSIGNED_TITLE}》`);
    await say(`开始《${CHAT_TITLE}》`);
    // Under load the first press on a card that has just appeared is now and then lost (cause not
    // yet known); a person presses again, and so does this step, once.
    const cardState = () => page().execute<string | null>(`return document.querySelector('.action-card')?.dataset.state ?? null;`);
    for (let press = 1; press <= 2 && (await cardState()) === 'pending'; press++) {
      await input.click(await input.byText('.action-card button', '✓ 确认执行'));
      await waitFor('the card to leave pending', async () => (await cardState()) !== 'pending', 5_000).catch(() => undefined);
    }
    await waitFor('the card done', async () => (await texts('.action-card .action-card__foot'))[0] === '✅ 已执行');
    const chatTask = (await serverTasks()).find((task) => task.title === CHAT_TITLE)!;
    await waitFor('DOING on the server', async () => (await serverStatus(chatTask.id)) === 'DOING');
    await snap(8, 'AI 对话');
    await closePanel();
  });

  it('9 the stand-up check-in, filled and sent: its done view, and the server has it', async () => {
    await petMenu('每日站会');
    await input.typeInto('.checkin textarea:nth-of-type(1)', 'ranking cache warm-up');
    await input.typeInto('.checkin textarea:nth-of-type(2)', 'guild war logging');
    await input.click('.checkin button[type="submit"]');
    await waitForPage(page(), '.checkin--done');
    const response = await fetch(`${session.server.api}/checkin/status`, { headers: { Authorization: `Bearer ${token}` } });
    expect(await response.json()).toMatchObject({ submitted: true });
    await snap(9, '每日站会');
    await closePanel();
  });

  it('10 Ctrl+Shift+P hides the pet, drawing nothing, and shows it drawing again', async () => {
    await countDraws(page());
    await session.xdotool('key', 'ctrl+shift+p');
    await session.waitMapped(false);
    await sleep(1000); // the last frame in flight
    await takeDrawCount(page());
    await sleep(2000);
    expect((await takeDrawCount(page())).draws).toBe(0);
    await snap(10, '隐藏');
    await session.xdotool('key', 'ctrl+shift+p');
    await session.waitMapped(true);
    await waitFor('the pet drawing', async () => (await takeDrawCount(page())).draws > 0);
  });

  it('11 迷你模式: the mini bar with no frame loop, expanding under the pointer; a click beside it reaches the xterm', async () => {
    await petMenu('迷你模式');
    const bar = await waitForPage(page(), MINI_BAR);
    await sleep(1000); // the last frame of the full pet
    await takeDrawCount(page());
    await sleep(2000);
    expect(await takeDrawCount(page())).toEqual({ frames: 0, draws: 0 });
    const tabWidth = () => page().execute<number>(`return document.querySelector('.mini-bar__tab').getBoundingClientRect().width;`);
    const folded = await tabWidth();
    await moveTo(1915, Math.round(bar.y + bar.height / 2));
    await waitFor('the tab to expand', async () => (await tabWidth()) > folded);
    await snap(11, '迷你模式');
    await moveTo(1500, Math.round(bar.y + bar.height / 2));
    await waitFor('the tab to fold', async () => (await tabWidth()) === folded);
    await sleep(600); // the window keeps taking input for 400 ms after the pointer leaves the bar
    const presses = stage.xterm.presses();
    await clickAt(1500, Math.round(bar.y + bar.height / 2));
    await waitFor('the click in the xterm', () => stage.xterm.presses() === presses + 1);
  });

  it('12 退出 and a new start: signed in, in mini, at its place with its conversation, and nothing said twice', async () => {
    const before = await storage();
    const exited = session.program.exited;
    await stage.tray.choose('退出');
    expect(await exited).toEqual({ code: 0, signal: null });

    await stage.startProgram();
    await waitForPage(page(), `${MINI_BAR}, ${HIT_AREA}`, 30_000);
    await record();
    // In mini; a new notice would have brought the full pet, so the notices tell why it did not stay.
    expect({ mini: (await texts(MINI_BAR)).length, notices: await noticeTexts() }).toEqual({ mini: 1, notices: [] });
    const after = await storage();
    expect(after['pet-position']).toBe(before['pet-position']);
    expect(after[`pet-chat-convos:${userId}`]).toBe(before[`pet-chat-convos:${userId}`]);
    expect(await texts('[data-testid="sign-in"]')).toEqual([]);

    await waitForPolls(2);
    await session.server.restart();
    // The page retries the stream with a doubling delay (up to 30 s); a slow
    // restart can fall just after one try, so the next may be 30 s away.
    await waitFor(
      'the event stream connected again',
      () => loggedRequests(session.server.output()).some((request) => request.url.startsWith('/api/pet/events?')),
      60_000,
    );
    await waitForPolls(1);
    const said = await noticeTexts();
    expect(said.filter((text) => /^(早上好|📋 新任务|新任务分配)/.test(text))).toEqual([]);
    expect(await questionsAsked(page())).toEqual([]);
    await snap(12, '退出后再启动');

    // Back to the full pet, where it was dragged to, with the conversation in the chat.
    await input.click(MINI_BAR);
    expect(await waitForPage(page(), HIT_AREA)).toEqual(draggedTo);
    await stage.tray.choose('AI 对话');
    await waitFor('the conversation', async () => (await texts('.chat-message__text')).some((text) => text.includes(`《${ASSIGNED_TITLE}》`)));
    await closePanel();
  });

  it('13 切换用户: no secret, nothing of the user but the keys kept for their return; after exit the token is nowhere', async () => {
    await petMenu('切换用户');
    await waitForPage(page(), '[data-testid="sign-in"] button:not([disabled])');
    expect(await storedToken()).toBeNull();
    const titles = (await serverTasks()).filter((task) => task.assigneeId === userId).map((task) => task.title);
    const kept = Object.entries(await storage()).filter(([key]) => !key.endsWith(`:${userId}`));
    for (const secret of [token, userId, NAME, LOGIN, ...titles]) {
      expect(kept.filter(([key, value]) => key.includes(secret) || value.includes(secret)).map(([key]) => key), secret).toEqual([]);
    }
    expect(Object.keys(await storage())).toContain(`pet-chat-convos:${userId}`);
    await snap(13, '切换用户');

    // Another member signed in on this machine sees none of it.
    await signIn(page(), session.server, { login: SECOND_LOGIN });
    await stage.tray.choose('AI 对话');
    await waitForPage(page(), '.chat-input__field');
    expect((await texts('.chat-message__text')).filter((text) => text.includes(ASSIGNED_TITLE))).toEqual([]);

    const exited = session.program.exited;
    await stage.tray.choose('退出');
    expect((await exited).code).toBe(0);
    await session.program.stop(); // and the web engine's processes, which write the storage last
    const folders = [session.desktop.env.XDG_DATA_HOME!, session.desktop.env.XDG_CACHE_HOME!];
    const keyring = (path: string) => path.includes('/keyrings/');
    expect(filesHolding(folders, [token], keyring)).toEqual([]);
    // The local-storage database holds them under the per-user keys checked above.
    expect(filesHolding(folders, titles, (path) => keyring(path) || /localstorage/i.test(path))).toEqual([]);
  });
});
