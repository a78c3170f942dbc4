import { beforeAll, describe, expect, it } from 'vitest';
import { sleep, waitFor } from '../harness/processes';
import { startRecordingProxy, type RecordingProxy } from '../harness/recording-proxy';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { installTestBrowser, type TestBrowser } from '../harness/test-browser';
import { desktopFiles, tokenLeaks } from '../harness/token-leaks';

// The bearer token the pet holds, issued by the server's command line, used
// to sign in, sync, chat, open the web console and sign out: it may be in the
// secret store and in requests' authorisation to the server, and nowhere else.
// The page reaches the server through a recording proxy, which shows the
// heartbeats' bodies.
describe('the token stays secret', () => {
  let serverLog = '';
  const session = useSession({ desktop: { windowManager: true }, server: { args: () => ['--log'] }, program: false });
  const page = () => session.page;
  let browser: TestBrowser;
  let proxy: RecordingProxy;
  let token = '';

  beforeAll(async () => {
    session.server.child.stdout?.on('data', (chunk) => (serverLog += chunk));
    browser = installTestBrowser(session.desktop);
    proxy = await startRecordingProxy(session.server.origin);
    session.onTeardown(() => proxy.close());
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
  }, 90_000);

  it('never shows up in output, console, logs, storage, files or opened addresses', async () => {
    // The helper signs in with a token of its own; this one is read back from the store.
    await signIn(page(), session.server, { login: 'wanghao', storage: { 'pet-api-url': proxy.api } });
    token = await page().executeAsync<string>(
      `return await window.webkit.messageHandlers.plumwick.postMessage(JSON.stringify({ kind: 'builtin', name: 'secret:get', args: { name: 'pet-auth-token' } }));`,
    );
    expect(token.length).toBeGreaterThan(12);

    // Sync, then a chat message typed as a person would.
    await sleep(3000);
    await session.builtin('event:emit', { event: 'tray-action', payload: 'chat' });
    const field = await waitForPage(page(), '.chat-input__field');
    await session.xdotool('mousemove', String(Math.round(field.x + 20)), String(Math.round(field.y + 10)));
    await session.xdotool('click', '1');
    await session.builtin('window:set_focus');
    await page().execute(`document.querySelector('.chat-input__field').focus();`);
    await session.xdotool('type', '--delay', '30', 'my tasks');
    await session.xdotool('key', 'Return');
    await sleep(4000);

    // The web console, signed in by a one-time hand-off.
    await session.builtin('event:emit', { event: 'tray-action', payload: 'web' });
    await waitFor('the web console in the browser', () => browser.opened().length > 0 || undefined);

    const storage = await page().execute<string>('return JSON.stringify(Object.entries(localStorage));');

    // Sign out from the pet's menu.
    await session.builtin('event:emit', { event: 'tray-action', payload: 'show' });
    const pet = await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await session.xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
    await session.xdotool('click', '3');
    await waitForPage(page(), '.context-menu__danger');
    await page().execute(`document.querySelector('.context-menu__danger').click();`);
    await waitFor('the signed-out page', () => page().execute<boolean>(`return !document.querySelector('[data-testid="pet-hit-area"]');`) || undefined);
    await session.program.stop();

    const heartbeats = proxy.exchanges.filter(({ method, url }) => method === 'POST' && url === '/api/pet/heartbeat');
    const places: [string, string][] = [
      ['program output', session.program.process.stdout() + session.program.process.stderr()],
      ['server log', serverLog],
      ['local storage', storage],
      ['opened addresses', browser.opened().join('\n')],
      ['heartbeats', heartbeats.map(({ requestBody }) => requestBody).join('\n')],
      ...desktopFiles(session.desktop),
    ];
    // The run did what it says: synced, chatted, opened the console with a hand-off, signed out.
    for (const path of ['/api/tasks', '/api/pet/chat', '/api/auth/handoff']) expect(serverLog).toContain(path);
    expect(browser.opened()[0]).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/?\?handoff=./);
    // A heartbeat says who runs the pet and how idle they are, nothing more.
    expect(heartbeats.length).toBeGreaterThan(0);
    for (const { requestBody } of heartbeats) {
      expect(Object.keys(JSON.parse(requestBody)).sort()).toEqual(['idleSeconds', 'isActive', 'platform', 'userId', 'version']);
    }
    expect(tokenLeaks(token, places)).toEqual([]);
  });
});
