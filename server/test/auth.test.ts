import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
let callback: string;
let state = 0;
const newState = () => `m7x${(state++).toString(36).padStart(4, '0')}abcdef`;

beforeAll(async () => {
  server = await startTestServer({ signInLifetimeMs: 5 * 60_000 });
  callback = `${server.api}/auth/feishu/callback`;
});
afterAll(() => server.close());

const signInPage = (value: string, redirect = callback) =>
  fetch(`${server.api}/auth/feishu?state=${value}&redirect=${encodeURIComponent(redirect)}`);

const approve = (value: string, userId: string, redirect = callback) =>
  fetch(`${server.api}/auth/feishu/authorize`, {
    method: 'POST',
    redirect: 'manual',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ state: value, redirect, userId }).toString(),
  });

const poll = async (value: string) => (await server.request('GET', `/auth/poll?state=${value}`)).body;

describe('sign-in stand-in', () => {
  it('goes from the approval page through the callback to a completed poll with a working token, once', async () => {
    const value = newState();
    const page = await signInPage(value);
    expect(page.status).toBe(200);
    expect(page.headers.get('content-security-policy')).toContain("frame-ancestors 'none'");
    const html = await page.text();
    expect(html).toContain('李娜');
    expect(html).toContain('同意授权');
    expect(await poll(value)).toEqual({ status: 'pending' });

    const lina = server.user('lina');
    const approval = await approve(value, lina.id);
    expect(approval.status).toBe(303);
    const location = new URL(approval.headers.get('location')!);
    expect(location.origin + location.pathname).toBe(callback);
    const landing = await fetch(location);
    expect(landing.status).toBe(200);
    expect(await landing.text()).toContain('登录成功');

    const answer = await poll(value);
    expect(answer).toEqual({ status: 'completed', user: { sub: lina.id, name: '李娜', levelKey: 'member' }, token: expect.any(String) });
    expect((await server.request('GET', `/users/${lina.id}`, { token: answer.token })).status).toBe(200);
    expect(await poll(value)).toEqual({ status: 'expired' });
  });

  it('answers expired once the attempt is older than its lifetime, and no longer approves it', async () => {
    const value = newState();
    await signInPage(value);
    server.clock.advance(5 * 60_000 + 1);
    expect(await poll(value)).toEqual({ status: 'expired' });
    expect((await approve(value, server.user('boss').id)).status).toBe(410);
  });

  it('lets an attempt that the browser never opened expire too', async () => {
    const value = newState();
    expect(await poll(value)).toEqual({ status: 'pending' });
    server.clock.advance(5 * 60_000 + 1);
    expect(await poll(value)).toEqual({ status: 'expired' });
  });

  it.each([
    ['another site', 'https://evil.example/api/auth/feishu/callback'],
    ['another port', 'http://127.0.0.1:1/api/auth/feishu/callback'],
    ['another path', '/elsewhere'],
    ['an extra query', '?next=https://evil.example'],
    ['a scheme-relative address', '//evil.example/api/auth/feishu/callback'],
    ['script', 'javascript:alert(1)'],
  ])('refuses a redirect to %s', async (_, redirect) => {
    const target = redirect.startsWith('/') && !redirect.startsWith('//') ? server.origin + redirect : redirect.startsWith('?') ? callback + redirect : redirect;
    const value = newState();
    const page = await signInPage(value, target);
    expect(page.status).toBe(400);
    expect(await page.text()).not.toContain('同意授权');
    expect((await approve(value, server.user('boss').id, target)).status).toBe(400);
  });

  it('completes nothing with a forged or reused code', async () => {
    const value = newState();
    await signInPage(value);
    const forged = await fetch(`${callback}?code=forged&state=${value}`);
    expect(forged.status).toBe(400);
    const approval = await approve(value, server.user('boss').id);
    const code = new URL(approval.headers.get('location')!).searchParams.get('code');
    const otherState = newState();
    await signInPage(otherState);
    expect((await fetch(`${callback}?code=${code}&state=${otherState}`)).status).toBe(400);
    expect(await poll(otherState)).toEqual({ status: 'pending' });
  });

  it.each(['ABCDEF', 'abc', 'a'.repeat(65), 'abc/def'])('refuses the state %s', async (value) => {
    const reply = await server.request('GET', `/auth/poll?state=${encodeURIComponent(value)}`);
    expect(reply.status).toBe(400);
  });
});

describe('web console hand-off', () => {
  const grant = async (login: string) => (await server.request('POST', '/auth/handoff', { token: server.tokenFor(login), json: {} })).body.state as string;
  const open = (query: string, cookie?: string) =>
    fetch(`${server.origin}/${query}`, { redirect: 'manual', headers: cookie ? { Cookie: cookie } : {} });

  it('accepts a value once, keeps the other query keys and signs the browser in', async () => {
    const task = server.addTask({ assigneeId: server.user('wanghao').id, title: '<script>alert(1)</script>' });
    const value = await grant('wanghao');
    const first = await open(`?openTaskAudit=${task.id}&handoff=${value}`);
    expect(first.status).toBe(303);
    expect(first.headers.get('location')).toBe(`/?openTaskAudit=${task.id}`);
    const cookie = first.headers.get('set-cookie')!.split(';')[0]!;
    expect(first.headers.get('set-cookie')).toContain('HttpOnly');

    const page = await open(`?openTaskAudit=${task.id}`, cookie);
    const html = await page.text();
    expect(html).toContain('王浩');
    expect(html).toContain('变更记录');
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).not.toContain('<script>');

    const again = await open(`?handoff=${value}`);
    expect(again.status).toBe(401);
    expect(again.headers.get('set-cookie')).toBeNull();
  });

  it('refuses a value after its two minutes', async () => {
    const value = await grant('boss');
    server.clock.advance(120_001);
    expect((await open(`?handoff=${value}`)).status).toBe(401);
  });

  it('takes feedback only from a signed-in console', async () => {
    const first = await open(`?openFeedback=pet&handoff=${await grant('lina')}`);
    expect(first.headers.get('location')).toBe('/?openFeedback=pet');
    const cookie = first.headers.get('set-cookie')!.split(';')[0]!;
    expect(await (await open('?openFeedback=pet', cookie)).text()).toContain('提交反馈');
    const send = (headers: Record<string, string>) =>
      fetch(`${server.origin}/console/feedback`, {
        method: 'POST',
        redirect: 'manual',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers },
        body: 'text=%E5%BE%88%E5%A5%BD%E7%94%A8',
      });
    expect((await send({})).status).toBe(401);
    expect((await send({ Cookie: cookie })).status).toBe(303);
    expect(server.db.prepare('SELECT text FROM feedback').all()).toEqual([{ text: '很好用' }]);
  });

  it('shows no data without a session', async () => {
    const page = await open('');
    expect(await page.text()).toContain('还没有登录');
  });
});
