import { beforeAll, describe, expect, it } from 'vitest';
import { approveSignIn } from '../harness/browser-sign-in';
import { pageInput } from '../harness/page-input';
import { exitWithin, run, sleep, start, waitFor, type Started } from '../harness/processes';
import { programPath } from '../harness/program';
import { startRecordingProxy, type RecordingProxy } from '../harness/recording-proxy';
import { useSession } from '../harness/session';
import { openSignInScreen, signIn, startSecretService } from '../harness/signed-in-pet';
import { installTestBrowser, type TestBrowser } from '../harness/test-browser';
import { desktopFiles, tokenLeaks } from '../harness/token-leaks';

// The token where the program fails rather than works: a start that ends in
// a fatal error, a crash, the secret store gone in the middle of a sign-in.
// Whatever the program prints then, and whatever it leaves behind, holds no
// form of the token.
describe('the token stays secret when things go wrong', () => {
  let serverLog = '';
  const session = useSession({ desktop: { windowManager: true }, server: { args: () => ['--log'] }, program: false });
  const page = () => session.page;
  let browser: TestBrowser;
  let proxy: RecordingProxy;
  let secretService: Started;
  let token = '';

  const output = (program: Started) => program.stdout() + program.stderr();
  const cancelKeyringPrompt = async () => {
    const prompt = (await session.xdotool('search', '--onlyvisible', '--name', '^Unlock').catch(() => '')).trim().split('\n')[0];
    if (!prompt) return;
    await session.xdotool('windowactivate', '--sync', prompt).catch(() => {});
    await session.xdotool('key', 'Escape').catch(() => {});
  };
  const leftBehind = (): [string, string][] => [['server log', serverLog], ...desktopFiles(session.desktop)];

  beforeAll(async () => {
    session.server.child.stdout?.on('data', (chunk) => (serverLog += chunk));
    browser = installTestBrowser(session.desktop);
    session.onTeardown(() => browser.close());
    proxy = await startRecordingProxy(session.server.origin);
    session.onTeardown(() => proxy.close());
    secretService = startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server, { login: 'wanghao', storage: { 'pet-api-url': proxy.api } });
    token = (await session.builtin<string>('secret:get', { name: 'pet-auth-token' }))!;
    expect(token.length).toBeGreaterThan(12);
    await sleep(3000);
  }, 90_000);

  it.each([
    ['a second copy, refused its shortcut', {}],
    ['no X display', { DISPLAY: '' }],
  ])('a start that ends in a fatal error (%s) prints no form of it', async (_, env) => {
    const failed = start(programPath, [], { env: { ...session.desktop.env, ...env } });
    expect(await exitWithin(failed.exited, 60_000)).toMatchObject({ code: 1 });
    expect(output(failed)).toMatch(/fatal: /);
    expect(tokenLeaks(token, [['fatal output', output(failed)], ...leftBehind()])).toEqual([]);
  });

  it('a crash (SIGSEGV) of the signed-in program prints and leaves no form of it', async () => {
    expect(await page().execute<boolean>('return !!document.querySelector(\'[data-testid="pet-hit-area"], [data-testid="mini-bar"]\');')).toBe(true);
    // A real fault: the main thread sent to address 0. (A SIGSEGV sent by kill is
    // taken by the engine's own fault handler, which returns when no fault happened.)
    await run('gdb', ['-p', String(session.program.pid), '-batch', '-nx', '-ex', 'set var $pc = 0', '-ex', 'detach']);
    expect(await exitWithin(session.program.exited, 30_000)).toEqual({ code: null, signal: 'SIGSEGV' });
    await sleep(1000);
    expect(tokenLeaks(token, [['program output', output(session.program.process)], ...leftBehind()])).toEqual([]);
  });

  // With its service gone the store's call fails at once, or the bus starts the
  // service again, which finds the keyring locked and asks for its password:
  // the person cancels.
  it('a sign-in whose secret store stops before the token arrives says so without the token', async () => {
    await session.startProgram();
    await session.petWindowId(); // found while it is mapped: the search sees visible windows only
    await openSignInScreen(page(), proxy.api);
    const seen = browser.opened().length;
    await pageInput({ page, xdotool: session.xdotool }).click('[data-testid="sign-in"] button');
    await session.waitMapped(false);
    await secretService.stop();
    await approveSignIn(browser, seen, 'wanghao');
    const answer = await waitFor('the poll answer with the token', () =>
      proxy.exchanges.find(({ url, responseBody }) => url.startsWith('/api/auth/poll?') && responseBody.includes('"token"')),
    );
    const newToken = JSON.parse(answer.responseBody).token as string;
    expect(newToken).not.toBe(token);
    // The error reaches the page's console (printed by the test build) as the text the page logs.
    await waitFor('the failure to store the token', async () => {
      await cancelKeyringPrompt();
      return /invoke failed: secret:set .+/.test(output(session.program.process)) || undefined;
    }, 90_000);
    await sleep(1000);
    const shown = await page().execute<string>('return document.body.innerText + JSON.stringify({ ...localStorage });');
    const places: [string, string][] = [['program output', output(session.program.process)], ['the page', shown], ...leftBehind()];
    expect(tokenLeaks(newToken, places)).toEqual([]);
  });
});
