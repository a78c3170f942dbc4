// @vitest-environment node
// Node's own fetch against a real server: the page's fetch behaves the same
// way, and the test page environment would echo every failed request.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiPath } from './api-path';
import { createApiClient } from './client';
import { pollSignIn } from './endpoints';
import { ApiAddressError, ApiBodyError, ApiStatusError, ApiTransportError } from './errors';
import { connectLiveEvents } from './live-events';
import { startApiTestServer, type ApiTestServer } from './test-api-server';

const TIMEOUT_MS = 300;

describe('project server client', () => {
  let server: ApiTestServer;
  let token: string | null;
  let base: string;
  let warn: ReturnType<typeof vi.spyOn>;

  beforeAll(async () => {
    server = await startApiTestServer();
  });
  afterAll(() => server.close());
  beforeEach(() => {
    base = `${server.origin}/api`;
    server.requests.length = 0;
    token = null;
    warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  const client = () => createApiClient({ baseUrl: () => base, token: async () => token, timeoutMs: TIMEOUT_MS });
  const json = (status: number, body: unknown) => server.handle((_q, res) => res.writeHead(status).end(JSON.stringify(body)));

  it('sends JSON headers on a GET and the bearer token only when one is stored', async () => {
    json(200, { data: [] });
    await client().fetchApi('/tasks?pageSize=5000');
    token = 'tok-9';
    await expect(client().fetchApi('/tasks')).resolves.toEqual({ data: [] });
    // A GET that outlasts the short test timer on a busy machine is sent twice: the first and the last tell.
    const [anonymous, signedIn] = [server.requests[0], server.requests.at(-1)!];
    expect(anonymous).toMatchObject({ method: 'GET', url: '/api/tasks?pageSize=5000' });
    expect(anonymous.headers['content-type']).toBe('application/json');
    expect(anonymous.headers.authorization).toBeUndefined();
    expect(signedIn.headers.authorization).toBe('Bearer tok-9');
  });

  it('posts the body as JSON', async () => {
    json(200, {});
    await client().postApi(apiPath`/tasks/${'a/b c'}/transition`, { event: 'START', triggeredBy: 'u1' });
    expect(server.requests[0]).toMatchObject({
      method: 'POST',
      url: '/api/tasks/a%2Fb%20c/transition',
      body: '{"event":"START","triggeredBy":"u1"}',
    });
    expect(server.requests[0].headers['content-type']).toBe('application/json');
  });

  it('joins a base ending in / and the path as they are', async () => {
    json(200, {});
    base = `${server.origin}/api/`;
    await client().fetchApi('/users');
    expect(server.requests[0].url).toBe('/api//users');
  });

  it('retries once at once when the first connection fails, with one warning', async () => {
    server.handle((_q, res, socket) => {
      if (server.requests.length === 1) socket.destroy();
      else res.writeHead(200).end('{"ok":true}');
    });
    await expect(client().fetchApi('/pet/heartbeat')).resolves.toEqual({ ok: true });
    expect(server.requests).toHaveLength(2);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith('fetchApi retry 1 for /pet/heartbeat:', expect.any(String));
  });

  it.each([
    ['/tasks/t1/transition', { event: 'START', triggeredBy: 'u1' }],
    ['/checkin', { userId: 'u1', did: 'a', doing: 'b', blockers: null, mood: 3 }],
    ['/pet/confirm-action', { userId: 'u1', pendingAction: { toolName: 'update_task_status', args: {} } }],
    ['/pet/chat', { userId: 'u1', message: 'hi' }],
  ])('does not send POST %s again when the connection drops after the server read it', async (path, body) => {
    server.handle((_q, _res, socket) => socket.destroy());
    const failure = await client().postApi<never>(path, body).catch((error: Error & { failure?: string }) => error);
    expect(failure).toMatchObject({ name: 'ApiTransportError', failure: 'connection' });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(server.requests).toHaveLength(1);
    expect(warn).not.toHaveBeenCalled();
  });

  it('does not send a POST again when its timer ran out', async () => {
    server.handle(() => {});
    await expect(client().postApi('/tasks/t1/estimate-propose', { estimatedDays: 1 })).rejects.toMatchObject({ failure: 'timeout' });
    expect(server.requests).toHaveLength(1);
  });

  it.each([
    ['a text body', 500, 'Internal Server Error', 'db down', 'API 500: db down'],
    ['an empty body', 500, 'Internal Server Error', '', 'API 500: Internal Server Error'],
    ['a refused token', 401, 'Unauthorized', '{"error":"expired"}', 'API 401: {"error":"expired"}'],
  ])('fails without retry on a status outside 2xx with %s', async (_case, status, statusText, body, message) => {
    server.handle((_q, res) => res.writeHead(status, statusText).end(body));
    const failure = await client().fetchApi<never>('/tasks').catch((error: Error & { failure?: string }) => error);
    expect(failure).toBeInstanceOf(ApiStatusError);
    expect(failure.message).toBe(message);
    expect(server.requests).toHaveLength(1);
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ['not JSON', '<html>oops</html>'],
    ['empty', ''],
  ])('fails without retry on a 2xx body that is %s', async (_case, body) => {
    server.handle((_q, res) => res.writeHead(200).end(body));
    await expect(client().fetchApi('/briefing/today')).rejects.toBeInstanceOf(ApiBodyError);
    expect(server.requests).toHaveLength(1);
  });

  it('fails with a timeout after the timer runs out on both attempts', async () => {
    server.handle(() => {}); // never answers
    const started = Date.now();
    const failure = await client().fetchApi<never>('/users').catch((error: Error & { failure?: string }) => error);
    expect(failure).toBeInstanceOf(ApiTransportError);
    expect(failure.failure).toBe('timeout');
    expect(Date.now() - started).toBeGreaterThanOrEqual(2 * TIMEOUT_MS - 20);
    expect(server.requests).toHaveLength(2);
    expect(warn).toHaveBeenCalledWith('fetchApi retry 1 for /users:', failure.message);
  });

  it('fails at once, without retry or warning, when the caller cancels during the first attempt', async () => {
    server.handle(() => {});
    const caller = new AbortController();
    const pending = client().fetchApi('/pet/chat', { method: 'POST', body: '{}', signal: caller.signal });
    await vi.waitFor(() => expect(server.requests).toHaveLength(1));
    caller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(server.requests).toHaveLength(1);
    expect(warn).not.toHaveBeenCalled();
  });

  it('lets a request with the caller\'s signal run past the timer', async () => {
    server.handle((_q, res) => setTimeout(() => res.writeHead(200).end('{"reply":"hi"}'), TIMEOUT_MS + 150));
    const caller = new AbortController();
    await expect(client().postApi('/pet/chat', { message: 'hi' }, caller.signal)).resolves.toEqual({ reply: 'hi' });
    expect(server.requests).toHaveLength(1);
  });

  it('fails a request under the caller\'s signal with a timeout when its own bound runs out, in one attempt', async () => {
    server.handle(() => {});
    const caller = new AbortController();
    const pending = client().fetchApi('/pet/chat', { method: 'POST', body: '{}', signal: caller.signal, boundMs: TIMEOUT_MS * 2, attempts: 'once' });
    await expect(pending).rejects.toMatchObject({ name: 'ApiTransportError', failure: 'timeout' });
    expect(server.requests).toHaveLength(1);
  });

  it('cancels a bounded request at once when the caller cancels', async () => {
    server.handle(() => {});
    const caller = new AbortController();
    const pending = client().fetchApi('/pet/chat', { method: 'POST', body: '{}', signal: caller.signal, boundMs: 10_000 });
    await vi.waitFor(() => expect(server.requests).toHaveLength(1));
    caller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
  });

  it('sends a request marked once a single time even when nothing listens', async () => {
    const closed = await startApiTestServer();
    await closed.close();
    base = closed.origin;
    await expect(client().fetchApi('/pet/chat', { method: 'POST', body: '{}', attempts: 'once' })).rejects.toMatchObject({ failure: 'connection' });
    expect(warn).not.toHaveBeenCalled();
  });

  it.each(['http://10.0.0.5:4780/api', 'http://pm.example/api', 'ftp://127.0.0.1/api', 'not a url'])(
    'refuses the base %s before any request leaves',
    async (address) => {
      const send = vi.fn(globalThis.fetch);
      const refusing = createApiClient({ baseUrl: () => address, token: async () => 'tok', fetch: send });
      await expect(refusing.fetchApi('/tasks')).rejects.toBeInstanceOf(ApiAddressError);
      await expect(pollSignIn(address, 's', new AbortController().signal, send)).rejects.toBeInstanceOf(ApiAddressError);
      const errors: number[] = [];
      connectLiveEvents('u1', { onEvent: () => {}, onError: () => errors.push(1) }, { baseUrl: () => address, token: async () => 'tok', fetch: send });
      await vi.waitFor(() => expect(errors).toEqual([1]));
      expect(send).not.toHaveBeenCalled();
    },
  );

  it.each(['GET', 'POST'])('tries a %s twice and fails with a connection error when nothing listens', async (method) => {
    const closed = await startApiTestServer();
    await closed.close();
    base = closed.origin;
    const failure = await client()
      .fetchApi<never>('/tasks', { method, body: method === 'POST' ? '{}' : undefined })
      .catch((error: Error & { failure?: string }) => error);
    expect(failure).toMatchObject({ name: 'ApiTransportError', failure: 'connection' });
    expect(warn).toHaveBeenCalledTimes(1);
  });
});
