import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startCanary, type Canary } from '../harness/canary';
import { pageInput } from '../harness/page-input';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { openSignInScreen } from '../harness/signed-in-pet';
import { installTestBrowser, type TestBrowser } from '../harness/test-browser';

const PAGE = 'plumwick://pet/index.html';

// What markup or script that got into the page could try, and what the page's
// content policy, the window's navigation gate and the page scheme do about
// it, on the real program.
describe('the embedded page keeps to itself', () => {
  const session = useSession({ desktop: { windowManager: true }, program: false });
  const page = () => session.page;
  let canary: Canary;
  let browser: TestBrowser;

  const topLevelWindows = async () => (await session.xdotool('search', '--onlyvisible', '--name', '.*').catch(() => '')).trim().split('\n').filter(Boolean).length;

  beforeAll(async () => {
    canary = await startCanary();
    browser = installTestBrowser(session.desktop);
    await session.startProgram();
    await session.petWindowId();
  }, 90_000);
  afterAll(() => canary?.close());

  // Each attempt runs in the page; the answer lists the policy violations it caused.
  const violationsOf = (attempt: string) =>
    page().executeAsync<string[]>(
      `const canary = arguments[0];
       const seen = [];
       const record = (event) => seen.push(event.effectiveDirective);
       document.addEventListener('securitypolicyviolation', record);
       try { ${attempt} } catch (error) { seen.push('threw ' + error.name); }
       await new Promise((resolve) => setTimeout(resolve, 700));
       document.removeEventListener('securitypolicyviolation', record);
       return seen;`,
      canary.origin,
    );

  it.each([
    ['an inline script', `const s = document.createElement('script'); s.textContent = "fetch(canary + '/inline')"; document.body.append(s);`, 'script-src-elem'],
    ['eval', `eval("fetch(canary + '/eval')");`, 'script-src'],
    ['new Function', `new Function("fetch(canary + '/function')")();`, 'script-src'],
    ['a remote script', `const s = document.createElement('script'); s.src = canary + '/remote.js'; document.body.append(s);`, 'script-src-elem'],
    ['a remote style sheet', `const l = document.createElement('link'); l.rel = 'stylesheet'; l.href = canary + '/sheet.css'; document.head.append(l);`, 'style-src-elem'],
    ['a remote font', `await new FontFace('canary', 'url(' + canary + '/font.woff2)').load().catch(() => {});`, 'font-src'],
    ['a remote image', `const i = document.createElement('img'); i.src = canary + '/image.png'; document.body.append(i);`, 'img-src'],
    ['an iframe', `const f = document.createElement('iframe'); f.src = canary + '/frame.html'; document.body.append(f);`, 'frame-src'],
    ['an object', `const o = document.createElement('object'); o.data = canary + '/object.html'; document.body.append(o);`, 'object-src'],
    ['a base address', `const b = document.createElement('base'); b.href = canary + '/'; document.head.append(b);`, 'base-uri'],
    ['a form post', `const f = document.createElement('form'); f.method = 'post'; f.action = canary + '/form.html'; document.body.append(f); f.submit();`, 'form-action'],
  ])('refuses %s with a policy violation', async (_, attempt, directive) => {
    const hitsBefore = canary.hits.length;
    expect(await violationsOf(attempt)).toContain(directive);
    expect(canary.hits.slice(hitsBefore)).toEqual([]);
    expect(await page().url()).toBe(PAGE);
  });

  // 'at most': the engine may drop the request (window.open is one it drops
  // here); if anything, the address goes to the browser.
  it.each([
    ['location to an http page', `location.href = canary + '/page.html?location';`, '/page.html?location'],
    ['window.open on a click', `const b = document.createElement('button'); b.id = 'probe'; b.textContent = 'open'; b.style.cssText = 'position:fixed;left:40%;top:40%;width:80px;height:40px;z-index:2147483647'; b.onclick = () => window.open(canary + '/page.html?open'); document.body.append(b);`, 'at most'],
    ['a clicked target=_blank link', `const a = document.createElement('a'); a.id = 'probe'; a.textContent = 'open'; a.href = canary + '/page.html?blank'; a.target = '_blank'; a.style.cssText = 'position:fixed;left:40%;top:40%;width:80px;height:40px;z-index:2147483647;display:block'; document.body.append(a);`, '/page.html?blank'],
    ['window.open from script alone', `window.open(canary + '/page.html?unasked');`, null],
    ['location to file:', `location.href = 'file:///etc/passwd';`, null],
    ['location to data:', `location.href = 'data:text/html,<script>fetch("' + canary + '/data")</script>';`, null],
    ['location to javascript:', `location.href = "javascript:fetch('" + canary + "/javascript')";`, null],
    ['a meta refresh', `const m = document.createElement('meta'); m.httpEquiv = 'refresh'; m.content = '0;url=' + canary + '/page.html?refresh'; document.head.append(m);`, 'at most'],
  ])('keeps the page on %s; web addresses go to the browser only', async (_, attempt, opens) => {
    const windows = await topLevelWindows();
    const openedBefore = browser.opened().length;
    await page().execute(`const canary = arguments[0]; ${attempt}`, canary.origin);
    if (await page().execute<boolean>(`return !!document.getElementById('probe');`)) {
      await page().click('#probe').finally(() => page().execute(`document.getElementById('probe').remove();`));
    }
    await sleep(1500);
    expect(await page().url()).toBe(PAGE);
    expect(canary.hits).toEqual([]);
    expect(await topLevelWindows()).toBe(windows);
    const opened = browser.opened().slice(openedBefore);
    if (opens === null) expect(opened).toEqual([]);
    else if (opens === 'at most') expect(opened.every((address) => address.startsWith(canary.origin))).toBe(true);
    else expect(opened).toEqual([canary.origin + opens]);
  });

  // The sign-in opens its address through the host's opener and, when that
  // fails, by sending the web view there, which the window's gate hands to the
  // browser too (a window.open from the press was dropped by the engine's
  // pop-up blocker here once the host calls before it took a while). The canary stands in for the server: its sign-in page
  // is the probe page, which reports if it ever runs in one of our views.
  it("keeps the page on the sign-in's fallback window; its address goes to the browser only", async () => {
    const visibleWindows = async () => (await session.xdotool('search', '--onlyvisible', '--name', '.*').catch(() => '')).trim().split('\n').filter(Boolean);
    await session.petWindowId();
    await openSignInScreen(page(), canary.origin);
    // The opener fails, as it does where no browser is set for web addresses.
    await page().execute(`
      const handler = window.webkit.messageHandlers.plumwick;
      const send = handler.postMessage.bind(handler);
      handler.postMessage = (text) => (JSON.parse(text).name === 'opener:open_url' ? Promise.reject(new Error('no browser')) : send(text));`);
    const before = await visibleWindows();
    const openedBefore = browser.opened().length;
    await pageInput({ page, xdotool: session.xdotool }).click('[data-testid="sign-in"] button');
    await session.waitMapped(false);
    const opened = await waitFor('the sign-in address in the browser', () => browser.opened()[openedBefore], 20_000);
    expect(opened.startsWith(canary.origin + '/auth/feishu?state=')).toBe(true);
    await sleep(1500);
    expect(browser.opened().slice(openedBefore)).toEqual([opened]);
    expect(await page().url()).toBe(PAGE);
    expect((await visibleWindows()).filter((id) => !before.includes(id))).toEqual([]);
    expect(canary.hits.filter((hit) => !hit.startsWith('GET /auth/poll?'))).toEqual([]);
    // Back to a page with no sign-in in progress, for what follows.
    await page().execute(`localStorage.removeItem('pet-api-url'); location.reload();`);
    await session.command('show_window');
  });

  // 'resolved': the engine's URL parser may resolve the dots first; then the
  // answer is the file the resolved address names, else the fixed 404.
  it.each([
    ['/index.html', 200],
    ['/../', 'resolved'],
    ['/%2e%2e/', 'resolved'],
    ['/%2E%2E/index.html', 'resolved'],
    ['/assets/../index.html', 'resolved'],
    ['/..%2f..%2fetc%2fpasswd', 404],
    ['/%252e%252e/', 404],
    ['/..\\', 'resolved'],
    ['//etc/passwd', 404],
    ['/index.html%00', 404],
    ['/INDEX.HTML', 404],
    ['/%ff', 404],
    ['/' + 'a'.repeat(100 * 1024), 404],
    ['/<script>alert(1)</script>', 404],
  ] as const)('answers %# from the page with %s and nothing else', async (path, expected) => {
    const answer = await page().executeAsync<{ status: number; type: string; body: string; url: string }>(
      `const response = await fetch('plumwick://pet' + arguments[0]);
       return { status: response.status, type: response.headers.get('content-type'), body: await response.text(), url: response.url };`,
      path,
    );
    const index = answer.status === 200 && ['plumwick://pet/', PAGE].includes(answer.url) && answer.body.includes('<div id="root">');
    // The engine keeps a custom scheme's content type to itself (null here); the body shows it is the fixed text.
    const notFound = answer.status === 404 && answer.body === 'Not Found' && [null, 'text/plain; charset=utf-8'].includes(answer.type);
    const outcome = index ? 200 : notFound ? 404 : `status ${answer.status} at ${answer.url.slice(0, 60)}: ${answer.type} ${answer.body.slice(0, 40)}`;
    if (expected === 'resolved') expect([200, 404]).toContain(outcome);
    else expect(outcome).toBe(expected);
  });

  it('lets no other host of the scheme be fetched', async () => {
    const outcome = await page().executeAsync<string>(
      `try { const response = await fetch('plumwick://other/index.html'); return 'status ' + response.status; }
       catch (error) { return 'refused'; }`,
    );
    expect(outcome).toBe('refused');
  });
});
