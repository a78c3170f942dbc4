import { beforeAll, describe, expect, it } from 'vitest';
import { noticesSeen, recordNotices } from '../harness/notice-log';
import { pageInput } from '../harness/page-input';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { installTestBrowser, type TestBrowser } from '../harness/test-browser';
import { startTrayMenu, type TrayMenu } from '../harness/tray-menu';

interface ServerTask {
  id: string;
  title: string;
  status: string;
  assigneeId: string | null;
  estimatedDays: number | null;
  estimatePending: number | null;
}

const ALL_TASKS = '/tasks?pageSize=5000&excludeArchived=true';
// The demo member's only to-do: not started and never estimated.
const TODO_TITLE = '公会战日志埋点';

// The my-tasks panel of the real program against the reference server's demo
// team: opened from the tray, a transition and an estimate pressed with real
// input, and the audit link handed to the desktop's browser.
describe('the my-tasks panel on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;
  const input = pageInput({ page, xdotool: session.xdotool });
  let tray: TrayMenu;
  let browser: TestBrowser;

  const serverTasks = async () => {
    const { token } = await session.server.token('boss');
    const response = await fetch(`${session.server.api}${ALL_TASKS}`, { headers: { Authorization: `Bearer ${token}` } });
    return ((await response.json()) as { data: ServerTask[] }).data;
  };
  const serverTask = async (title: string) => (await serverTasks()).find((task) => task.title === title)!;
  const texts = (selector: string) =>
    page().execute<string[]>(`return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent);`, selector);
  const openFromTray = async (shows: string) => {
    await tray.choose('任务面板');
    await waitForPage(page(), `[data-testid="panel"] ${shows}`);
  };

  beforeAll(async () => {
    startSecretService(session.spawn);
    browser = installTestBrowser(session.desktop);
    tray = await startTrayMenu(session.desktop);
    session.onTeardown(() => tray.close());
    await session.startProgram();
    await session.petWindowId();
  }, 90_000);

  it('the tray item opens the panel with the member’s open tasks', async () => {
    await signIn(page(), session.server, { login: 'wanghao' });
    await recordNotices(page());
    await openFromTray('.my-tasks');
    const { userId } = await session.server.token('wanghao');
    const open = (await serverTasks()).filter((task) => task.assigneeId === userId && task.status !== 'DONE');
    expect(await texts('.my-tasks__count')).toEqual([`${open.length}项`]);
    const titles = await page().execute<string[]>(
      `const scroller = document.querySelector('[data-testid="panel"] .panel__body');
       const seen = new Set();
       for (let top = 0; top <= scroller.scrollHeight; top += 100) {
         scroller.scrollTop = top;
         await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
         for (const el of document.querySelectorAll('.task-card__title')) seen.add(el.textContent);
       }
       scroller.scrollTop = 0;
       return [...seen];`,
    );
    expect(titles.sort()).toEqual(open.map((task) => task.title).sort());
  });

  it('2.5 days proposed reach the server as a pending estimate and the row leaves at once', async () => {
    const task = await serverTask(TODO_TITLE);
    const row = `.estimate-row[data-task-id="${task.id}"]`;
    await input.typeInto(`${row} .estimate-row__field`, '2.5');
    await input.click(`${row} button`);
    // Well inside the 30 s poll interval, so it is the answer to the press that took the row away.
    await waitFor('the row to leave', async () => (await texts(row)).length === 0, 8_000);
    expect(await serverTask(TODO_TITLE)).toMatchObject({ estimatePending: 2.5, estimatedDays: null });
    expect(await noticesSeen(page())).toContainEqual(expect.objectContaining({ type: 'success' }));
  });

  it('开始 on a to-do moves it to DOING on the server, says so, and the card follows after the refresh', async () => {
    const task = await serverTask(TODO_TITLE);
    const card = `.task-card[data-task-id="${task.id}"]`;
    expect(await texts(`${card} .task-card__meta span:first-child`)).toEqual(['待办']);
    await input.click(await input.byText(`${card} .task-card__actions button`, '开始'));
    await waitFor('DOING on the server', async () => (await serverTask(TODO_TITLE)).status === 'DOING');
    expect(await noticesSeen(page())).toContainEqual({ text: `✓ ${TODO_TITLE} 状态已更新`, type: 'success' });
    // The refresh the press asks for, well before the next poll.
    await waitFor('the card to read 进行中', async () => (await texts(`${card} .task-card__meta span:first-child`))[0] === '进行中', 5_000);
  });

  it('as a lead, 查看变更记录 opens the web console on the task’s audit with a hand-off that signs in', async () => {
    await signIn(page(), session.server, { login: 'lead-tech' });
    await openFromTray('[role="tab"]');
    await input.click(await input.byText('[role="tab"]', '我的任务'));
    const task = await serverTask('服务器扩容评估');
    const card = `.task-card[data-task-id="${task.id}"]`;
    await input.click(`${card} .task-card__head`);
    const before = browser.opened().length;
    await input.click(await input.byText(`${card} .task-card__detail button`, '📜 查看变更记录'));

    const opened = new URL(await waitFor('the browser to be asked', () => browser.opened()[before]));
    expect([...opened.searchParams.keys()]).toEqual(['openTaskAudit', 'handoff']);
    expect(opened.searchParams.get('openTaskAudit')).toBe(task.id);
    // The hand-off is one the server granted: the console takes it once and keeps the audit.
    const entered = await fetch(`${session.server.origin}/${opened.search}`, { redirect: 'manual' });
    expect(entered.status).toBe(303);
    expect(entered.headers.get('location')).toBe(`/?openTaskAudit=${encodeURIComponent(task.id)}`);
  });
});
