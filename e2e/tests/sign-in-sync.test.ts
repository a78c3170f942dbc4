import { describe, expect, it, beforeAll } from 'vitest';
import { signInThroughBrowser } from '../harness/browser-sign-in';
import { noticesSeen, recordNotices } from '../harness/notice-log';
import { pageInput } from '../harness/page-input';
import { sleep, waitFor } from '../harness/processes';
import { loggedRequests } from '../harness/server-requests';
import { useSession } from '../harness/session';
import { openSignInScreen, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { installTestBrowser, type TestBrowser } from '../harness/test-browser';
import { startTrayMenu, type TrayMenu } from '../harness/tray-menu';

// A person's whole way through: the sign-in screen, the server's sign-in page
// in the browser, live assignments while the server goes down and comes
// back, the web console opened from the tray, and signing out.
describe('sign-in and synchronisation on the real program', () => {
  const session = useSession({ desktop: { windowManager: true }, server: { args: () => ['--log'] }, program: false });
  const input = pageInput({ page: () => session.page, xdotool: session.xdotool });
  let browser: TestBrowser;
  let tray: TrayMenu;
  let token: string;

  const storedToken = () => session.builtin<string | null>('secret:get', { name: 'pet-auth-token' });
  const requestsSince = (since: number) => loggedRequests(session.server.output().slice(since));
  const assign = async (title: string) => {
    const { code, stdout } = await session.server.cli('demo', 'assign', 'wanghao', title);
    expect(code).toBe(0);
    return /^Created (\S+)/.exec(stdout)![1]!;
  };
  const noticeTexts = async () => (await noticesSeen(session.page)).map((notice) => notice.text);
  const noticesAbout = async (title: string) => (await noticeTexts()).filter((text) => text.includes(title));

  beforeAll(async () => {
    startSecretService(session.spawn);
    browser = installTestBrowser(session.desktop);
    session.onTeardown(() => browser.close());
    tray = await startTrayMenu(session.desktop);
    session.onTeardown(() => tray.close());
    await session.startProgram();
    await openSignInScreen(session.page, session.server.api);
  }, 90_000);

  it('飞书登录 hides the pet, the approval in the browser brings it back signed in, the token only in the secret store', async () => {
    const since = session.server.output().length;
    const shownAfterMs = await signInThroughBrowser(session, browser);
    // The page polls every 2 s while hidden; a throttled timer would take a minute.
    expect(shownAfterMs).toBeLessThan(5000);
    token = (await storedToken())!;
    expect(token).toMatch(/^\S{16,}$/);
    expect(await session.page.execute<string>('return JSON.stringify({ ...localStorage });')).not.toContain(token);
    await waitFor('a heartbeat', () =>
      requestsSince(since).some((request) => request.method === 'POST' && request.url === '/api/pet/heartbeat' && request.status === 200),
    );
    await recordNotices(session.page);
  });

  it('an assignment shows its notice and question from the one event, and ✓ 立即开工 starts the task on the server', async () => {
    const title = '接口联调';
    const taskId = await assign(title);
    await waitFor('the assignment notice', async () => (await noticesAbout(title)).includes(`新任务分配: ${title}`));
    await waitForPage(session.page, '.confirm-bubble__primary');
    expect(await session.page.execute('return document.querySelector(".confirm-bubble__text").textContent;')).toBe(
      `📋 新任务分配：《${title}》，要我现在开工吗？`,
    );
    await input.click('.confirm-bubble__primary');
    await waitFor('the task started', async () => (await session.server.cli('demo', 'list', 'wanghao')).stdout.includes(`${taskId}\tDOING`));
    expect((await noticesAbout(title)).filter((text) => text.startsWith('新任务分配'))).toHaveLength(1);
  });

  it('after the server restarts on its port, the next assignment arrives live and nothing earlier is repeated', async () => {
    const before = (await noticeTexts()).length;
    await session.server.restart();
    await waitFor(
      'the event stream connected again',
      () => requestsSince(0).some((request) => request.method === 'GET' && request.url.startsWith('/api/pet/events?')),
      30_000,
    );
    const title = '重启之后';
    await assign(title);
    await waitFor('the assignment notice', async () => (await noticesAbout(title)).includes(`新任务分配: ${title}`));
    const since = (await noticeTexts()).slice(before);
    expect(since.filter((text) => text.includes('接口联调'))).toEqual([]);
  });

  it("the tray's web console item opens an address whose hand-off the server accepts once", async () => {
    const seen = browser.opened().length;
    await tray.choose('控制后台');
    const opened = new URL(await browser.nextOpened(seen));
    expect(opened.searchParams.get('handoff')).toMatch(/\S/);
    expect(opened.href).not.toContain(token);
    // The console's address is fixed at build time; this server stands on a port of its own.
    const address = session.server.origin + opened.pathname + opened.search;
    const entered = await browser.visit(address);
    expect(await entered.content()).toContain('王浩');
    expect(new URL(entered.url()).searchParams.has('handoff')).toBe(false);
    const again = await browser.visit(address);
    expect(await again.content()).toContain('这个登录链接已经用过或已过期。');
  });

  it('切换用户 in the pet menu signs out: the sign-in screen, and no token in the secret store', async () => {
    const pet = await waitForPage(session.page, '[data-testid="pet-hit-area"]');
    await session.xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
    await sleep(200);
    await session.xdotool('click', '3');
    await input.click('.context-menu__danger');
    await waitForPage(session.page, '[data-testid="sign-in"] button:not([disabled])');
    expect(await storedToken()).toBeNull();
    expect(await session.mapped()).toBe(true);
  });
});
