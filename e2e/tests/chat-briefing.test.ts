import { beforeAll, describe, expect, it } from 'vitest';
import { pageInput } from '../harness/page-input';
import { startProgramWithTray } from '../harness/program-with-tray';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, waitForPage } from '../harness/signed-in-pet';
import type { TrayMenu } from '../harness/tray-menu';

interface ServerTask {
  title: string;
  status: string;
  assigneeId: string | null;
}

const LOGIN = 'wanghao';
// The demo member's only to-do.
const TODO_TITLE = '公会战日志埋点';
const CARD = '.action-card';

// The chat, the briefing and the stand-up check-in of the real program,
// signed in as a demo member of the reference server, typed and clicked with
// real input.
describe('chat, briefing and check-in on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;
  const input = pageInput({ page, xdotool: session.xdotool });
  let tray: TrayMenu;

  const get = async <T>(path: string): Promise<T> => {
    const { token } = await session.server.token(LOGIN);
    const response = await fetch(`${session.server.api}${path}`, { headers: { Authorization: `Bearer ${token}` } });
    return (await response.json()) as T;
  };
  const myTasks = async () => {
    const { userId } = await session.server.token(LOGIN);
    const { data } = await get<{ data: ServerTask[] }>('/tasks?pageSize=5000&excludeArchived=true');
    return data.filter((task) => task.assigneeId === userId);
  };
  const texts = (selector: string) =>
    page().execute<string[]>(`return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent);`, selector);
  const botMessages = () => texts('.chat-message--bot:not(.chat-message--thinking) .chat-message__text');
  const cardState = () => page().execute<string | null>(`return document.querySelector(arguments[0])?.dataset.state ?? null;`, CARD);
  const say = async (text: string) => {
    const answered = (await botMessages()).length;
    await input.typeInto('.chat-input__field', text);
    await session.xdotool('key', 'Return');
    return waitFor('the answer', async () => (await botMessages())[answered], 20_000);
  };
  const openChat = async () => {
    await tray.choose('AI 对话');
    await waitForPage(page(), '.chat-input__field');
  };

  beforeAll(async () => {
    tray = await startProgramWithTray(session);
    await signIn(page(), session.server, { login: LOGIN });
  }, 90_000);

  it('answers what is in progress, then starts a named task once its card is confirmed', async () => {
    await openChat();
    expect(await page().execute<boolean>(`return document.activeElement?.classList.contains('chat-input__field') ?? false;`)).toBe(true);

    const doing = (await myTasks()).filter((task) => task.status === 'DOING');
    const list = await say('我有哪些进行中的任务');
    expect(list.split('\n')[0]).toBe(`你有 ${doing.length} 个进行中的任务：`);
    for (const task of doing) expect(list).toContain(`《${task.title}》`);

    await say(`开始《${TODO_TITLE}》`);
    expect(await texts(`${CARD} .action-card__text`)).toEqual([`把《${TODO_TITLE}》从「待办」改为「进行中」`]);
    expect(await cardState()).toBe('pending');
    await input.click(await input.byText(`${CARD} button`, '✓ 确认执行'));
    await waitFor('the card to be done', async () => (await cardState()) === 'done');
    expect(await texts(`${CARD} .action-card__foot`)).toEqual(['✅ 已执行']);
    expect((await myTasks()).find((task) => task.title === TODO_TITLE)?.status).toBe('DOING');
  });

  it('after kill -9 and a new start the conversation and the card’s state are back', async () => {
    const before = await texts('.chat-message');
    await sleep(3000);
    process.kill(session.program.pid, 'SIGKILL');
    await session.program.exited;

    await session.startProgram();
    await session.petWindowId();
    await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await openChat();
    await waitFor('the conversation', async () => (await texts('.chat-message')).length === before.length);
    expect(await texts('.chat-message')).toEqual(before);
    expect(await cardState()).toBe('done');
  });

  it('the tray’s briefing item opens the server’s briefing', async () => {
    const answer = await get<{ date: string; payload: Record<string, unknown> }>('/briefing/today');
    await tray.choose('今日简报');
    await waitForPage(page(), '.briefing-card');
    expect((await texts('.briefing__date'))[0]?.startsWith(`${answer.date} · `)).toBe(true);
    expect(await texts('.briefing__one-liner')).toEqual([`💬 ${answer.payload.oneLiner}`]);
    const shown = await page().execute<[string, number][]>(
      `return [...document.querySelectorAll('.briefing-card')].map((el) => [el.getAttribute('aria-label'), el.querySelectorAll('li').length]);`,
    );
    const served = (['companyPulse', 'teamFocus', 'projectMomentum', 'mySpotlight', 'funBeat'] as const).map(
      (key) => (answer.payload[key] as unknown[] | undefined)?.length ?? 0,
    );
    expect(shown.map(([, items]) => items)).toEqual(served);
    expect(served.some((count) => count > 0)).toBe(true);
  });

  it('a check-in sent from the pet’s menu makes the server answer submitted', async () => {
    expect(await get<{ submitted: boolean }>('/checkin/status')).toMatchObject({ submitted: false });
    const pet = await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await session.xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
    await session.xdotool('click', '3');
    await input.click(await input.byText('[data-testid="context-menu"] [role="menuitem"]', '每日站会'));
    await input.typeInto('.checkin textarea:nth-of-type(1)', 'guild war matching');
    await input.typeInto('.checkin textarea:nth-of-type(2)', 'settlement API');
    await input.click('.checkin button[type="submit"]');
    await waitForPage(page(), '.checkin--done');
    expect(await get<{ submitted: boolean }>('/checkin/status')).toMatchObject({ submitted: true });
  });
});
