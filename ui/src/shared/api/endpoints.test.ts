// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createApiClient } from './client';
import { createEndpoints, pollSignIn, signInAddress, type Endpoints } from './endpoints';
import { startApiTestServer, type ApiTestServer } from './test-api-server';

describe('endpoints', () => {
  let server: ApiTestServer;
  let api: Endpoints;

  beforeAll(async () => {
    server = await startApiTestServer();
    api = createEndpoints(createApiClient({ baseUrl: () => `${server.origin}/api`, token: async () => 'tok' }));
  });
  afterAll(() => server.close());
  beforeEach(() => {
    server.requests.length = 0;
    server.handle((_q, res) => res.writeHead(200).end('{}'));
  });

  it.each<[string, (api: Endpoints) => Promise<unknown>, string, string, unknown]>([
    ['my tasks', (a) => a.listMyTasks('u/1 ä'), 'GET', '/api/tasks?pageSize=5000&assigneeId=u%2F1%20%C3%A4&excludeArchived=true', ''],
    ['all tasks', (a) => a.listAllTasks(), 'GET', '/api/tasks?pageSize=5000&excludeArchived=true', ''],
    ['transition', (a) => a.transitionTask('t/1', { event: 'START', triggeredBy: 'u1', note: 'via desktop pet' }), 'POST', '/api/tasks/t%2F1/transition', { event: 'START', triggeredBy: 'u1', note: 'via desktop pet' }],
    ['estimate', (a) => a.proposeEstimate('t1', { estimatedDays: 1.5, proposedBy: 'u1' }), 'POST', '/api/tasks/t1/estimate-propose', { estimatedDays: 1.5, proposedBy: 'u1' }],
    ['approval', (a) => a.confirmEstimate('t1', { accept: false, confirmedBy: 'u2' }), 'POST', '/api/tasks/t1/estimate-confirm', { accept: false, confirmedBy: 'u2' }],
    ['features', (a) => a.listFeatures(), 'GET', '/api/features?pageSize=100&excludeArchived=true', ''],
    ['users', (a) => a.listUsers(), 'GET', '/api/users?pageSize=100', ''],
    ['one user', (a) => a.getUser('a b'), 'GET', '/api/users/a%20b', ''],
    ['heartbeat', (a) => a.sendHeartbeat({ userId: 'u1', isActive: true, idleSeconds: 3, version: null, platform: 'linux' }), 'POST', '/api/pet/heartbeat', { userId: 'u1', isActive: true, idleSeconds: 3, version: null, platform: 'linux' }],
    ['confirm action', (a) => a.confirmAction('u1', { id: 'x', toolName: 'update_task_status', args: { taskId: 't1' }, humanReadable: 'h' } as never), 'POST', '/api/pet/confirm-action', { userId: 'u1', pendingAction: { toolName: 'update_task_status', args: { taskId: 't1' } } }],
    ['chat', (a) => a.sendChat('u1', 'hi', new AbortController().signal), 'POST', '/api/pet/chat', { userId: 'u1', message: 'hi' }],
    ['briefing', (a) => a.getBriefing(), 'GET', '/api/briefing/today', ''],
    ['check-in status', (a) => a.getCheckinStatus('u&1'), 'GET', '/api/checkin/status?userId=u%261', ''],
    ['check-in', (a) => a.submitCheckin({ userId: 'u1', did: 'd', doing: 'g', blockers: null, mood: 4 }), 'POST', '/api/checkin', { userId: 'u1', did: 'd', doing: 'g', blockers: null, mood: 4 }],
    ['hand-off', (a) => a.requestHandoff(), 'POST', '/api/auth/handoff', {}],
    ['token revoked', (a) => a.revokeToken('old'), 'POST', '/api/auth/logout', {}],
  ])('%s', async (_name, call, method, url, body) => {
    await call(api);
    const [request] = server.requests;
    expect(request).toMatchObject({ method, url });
    expect(request.body === '' ? '' : JSON.parse(request.body)).toEqual(body);
  });

  it.each([
    ['data not an array', '{"data":{"id":"t1"}}', []],
    ['no data', '{}', []],
    ['records without a string id', '{"data":[{"id":"t1","title":"a"},{"id":7},null,"x",{"title":"b"}]}', [{ id: 't1', title: 'a' }]],
  ])('reads a task list with %s', async (_case, body, tasks) => {
    server.handle((_q, res) => res.writeHead(200).end(body));
    await expect(api.listMyTasks('u1')).resolves.toEqual(tasks);
  });

  it('revokes the token it is given, not the stored one', async () => {
    await api.revokeToken('old');
    expect(server.requests.map((request) => request.headers.authorization)).toEqual(['Bearer old']);
  });

  it('takes a user record only when it has an id', async () => {
    server.handle((_q, res) => res.writeHead(200).end('{"name":"no id"}'));
    await expect(api.getUser('u1')).resolves.toBeNull();
  });

  it('polls the sign-in as a plain GET without token or JSON content type', async () => {
    server.handle((_q, res) => res.writeHead(200).end('{"status":"pending"}'));
    const answer = await pollSignIn(`${server.origin}/api`, 'ab c', new AbortController().signal);
    expect(answer).toEqual({ status: 'pending' });
    const [request] = server.requests;
    expect(request).toMatchObject({ method: 'GET', url: '/api/auth/poll?state=ab%20c' });
    expect(request.headers['content-type']).toBeUndefined();
    expect(request.headers.authorization).toBeUndefined();
  });

  it.each([
    ['an HTML body', 200, '<html>'],
    ['a server error', 500, '{"status":"completed"}'],
  ])('fails a sign-in poll on %s', async (_case, status, body) => {
    server.handle((_q, res) => res.writeHead(status).end(body));
    await expect(pollSignIn(`${server.origin}/api`, 's', new AbortController().signal)).rejects.toThrow();
  });

  it('builds the sign-in address with the callback percent-encoded', () => {
    expect(signInAddress('https://pm.example/api', 'k1x')).toBe(
      'https://pm.example/api/auth/feishu?state=k1x&redirect=https%3A%2F%2Fpm.example%2Fapi%2Fauth%2Ffeishu%2Fcallback',
    );
  });
});
