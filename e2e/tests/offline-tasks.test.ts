import { beforeAll, describe, expect, it } from 'vitest';
import { noticesSeen, recordNotices } from '../harness/notice-log';
import { pageInput } from '../harness/page-input';
import { startProgramWithTray } from '../harness/program-with-tray';
import { choosePetMenuItem } from '../harness/pet-menu';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, waitForPage } from '../harness/signed-in-pet';
import { holdPortSilently } from '../harness/silent-port';
import type { TrayMenu } from '../harness/tray-menu';

const LOGIN = 'wanghao';
const POLL_SECONDS = 15;

// The last polled task list on the real program against the reference
// server: kept through a dead server and a restart of the program, marked as
// not current until a poll lands again, and gone with the sign-out.
describe('the offline task list on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;
  const input = pageInput({ page, xdotool: session.xdotool });
  let tray: TrayMenu;
  let userId: string;

  const cacheKeys = () =>
    page().execute<string[]>(`return Object.keys(localStorage).filter((key) => key.startsWith('pet-task-cache'));`);
  const badge = () =>
    page().execute<{ text: string; title: string | null }>(
      `const line = document.querySelector('.my-tasks__sync');
       return { text: line?.textContent ?? '', title: line?.querySelector('span')?.getAttribute('title') ?? null };`,
    );
  /** "HH:MM" of the cached poll's time, as the page's own clock reads it. */
  const cachedPollTime = () =>
    page().execute<string>(
      `const at = new Date(Number(localStorage.getItem(arguments[0])));
       return [at.getHours(), at.getMinutes()].map((n) => String(n).padStart(2, '0')).join(':');`,
      `pet-task-cache-at:${userId}`,
    );

  beforeAll(async () => {
    tray = await startProgramWithTray(session);
    userId = (await session.server.token(LOGIN)).userId;
    await signIn(page(), session.server, { login: LOGIN, storage: { 'pet-poll-interval': String(POLL_SECONDS) } });
  }, 90_000);

  it('shows the cached list through a dead server and a restart, then drops the badge once a poll lands', async () => {
    const cached = await waitFor('a poll to be cached', () =>
      page().execute<string | null>(`return localStorage.getItem(arguments[0]);`, `pet-task-cache:${userId}`),
    );
    const open = (JSON.parse(cached) as { userId: string; tasks: unknown[] }).tasks.length;
    expect(open).toBeGreaterThan(0);

    const server = session.server;
    const port = Number(new URL(server.origin).port);
    process.kill(-server.child.pid!, 'SIGKILL');
    await waitFor('the server to end', () => server.child.exitCode !== null || server.child.signalCode !== null);
    // On loopback a dead port refuses at once; a port that takes the
    // connection and stays quiet keeps the first poll out long enough to see.
    const silent = await holdPortSilently(port);
    try {
      await session.startProgram();
      await session.petWindowId();
      await waitForPage(page(), '[data-testid="pet-hit-area"]');
      await recordNotices(page());
      await tray.choose('任务面板');
      await waitForPage(page(), '.my-tasks .task-card');
      const asOf = `数据截至 ${await cachedPollTime()}`;
      expect(await badge()).toEqual({ text: `同步中… · ${asOf}`, title: null });
      expect(await page().execute<string>(`return document.querySelector('.my-tasks__count').textContent;`)).toBe(`${open}项`);

      await silent.drop();
      await waitFor('the stale badge', async () => (await badge()).text.startsWith('⚠'), 30_000);
      expect(await badge()).toEqual({ text: `⚠ 未能同步 · ${asOf}`, title: '连不上服务器或登录已失效，显示的是上次同步到的任务' });
    } finally {
      await silent.drop();
    }

    await server.restart();
    const back = Date.now();
    await waitFor('the badge to go', async () => (await badge()).text === '', (POLL_SECONDS + 10) * 1000);
    console.log(`badge gone ${((Date.now() - back) / 1000).toFixed(1)} s after the server came back (interval ${POLL_SECONDS} s)`);
    expect(await noticesSeen(page())).toEqual([]);
  });

  it('切换用户 leaves no cached list behind and the server no longer takes the token', async () => {
    const token = await session.builtin<string>('secret:get', { name: 'pet-auth-token' });
    expect((await cacheKeys()).sort()).toEqual([`pet-task-cache:${userId}`, `pet-task-cache-at:${userId}`].sort());

    await choosePetMenuItem(page(), session.xdotool, input, '切换用户');
    await waitForPage(page(), '[data-testid="sign-in"]');

    expect(await cacheKeys()).toEqual([]);
    const refused = () =>
      fetch(`${session.server.api}/tasks?pageSize=1`, { headers: { Authorization: `Bearer ${token}` } }).then((response) => response.status === 401);
    await waitFor('the token to be revoked', refused, 20_000);
  });
});
