import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { BODY_LIMIT } from '../src/app.js';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());

const PROTECTED: [string, string][] = [
  ['GET', '/tasks?pageSize=5000'],
  ['POST', '/tasks/PW-1001/transition'],
  ['POST', '/tasks/PW-1001/estimate-propose'],
  ['POST', '/tasks/PW-1001/estimate-confirm'],
  ['GET', '/features?pageSize=100'],
  ['GET', '/users?pageSize=100'],
  ['GET', '/users/anyone'],
  ['POST', '/pet/heartbeat'],
  ['GET', '/pet/events'],
  ['POST', '/pet/confirm-action'],
  ['POST', '/pet/chat'],
  ['GET', '/briefing/today'],
  ['GET', '/checkin/status'],
  ['POST', '/checkin'],
  ['POST', '/auth/handoff'],
  ['POST', '/auth/logout'],
];

describe('bearer tokens', () => {
  it.each(PROTECTED)('%s %s answers 401 with a JSON error without a valid token', async (method, path) => {
    const attempts: Record<string, string>[] = [{}, { Authorization: 'Bearer not-a-token' }, { Authorization: 'Basic Zm9vOmJhcg==' }];
    for (const headers of attempts) {
      const reply = await server.request(method, path, { headers, json: method === 'POST' ? {} : undefined });
      expect(reply.status).toBe(401);
      expect(reply.body).toEqual({ error: expect.any(String) });
    }
  });

  it('stores only a digest of a token, and a revoked token stops working', async () => {
    const token = server.tokenFor('sunyue');
    expect(server.db.prepare('SELECT COUNT(*) AS n FROM tokens WHERE hash = ?').get(token)).toEqual({ n: 0 });
    expect((await server.request('GET', '/users?pageSize=100', { token })).status).toBe(200);
    expect((await server.request('POST', '/auth/logout', { token, json: {} })).status).toBe(200);
    expect((await server.request('GET', '/users?pageSize=100', { token })).status).toBe(401);
  });
});

describe('users and features', () => {
  it('lists users with their level and group records', async () => {
    const reply = await server.request('GET', '/users?pageSize=100', { token: server.tokenFor('boss') });
    const users = reply.body.data;
    expect(users).toHaveLength(11);
    expect(users.filter((u: any) => u.levelKey === 'boss')).toHaveLength(1);
    expect(users.filter((u: any) => u.levelKey === 'lead')).toHaveLength(2);
    expect(users.find((u: any) => u.login === 'lead-tech')).toMatchObject({
      name: '林晓峰',
      level: { name: '组长' },
      groupKey: 'tech',
      group: { showInWorkload: true },
      isActive: true,
    });
    expect(users.some((u: any) => u.group?.showInWorkload === false)).toBe(true);
  });

  it('answers one user, or 404 for an unknown id', async () => {
    const token = server.tokenFor('lina');
    const lina = server.user('lina');
    expect((await server.request('GET', `/users/${lina.id}`, { token })).body).toMatchObject({ id: lina.id, name: '李娜' });
    const missing = await server.request('GET', '/users/00000000-0000-0000-0000-000000000000', { token });
    expect(missing.status).toBe(404);
    expect(missing.body.error).toBe('user not found');
  });

  it('lists a dozen features, archived ones left out on request', async () => {
    const token = server.tokenFor('lina');
    const all = (await server.request('GET', '/features?pageSize=100', { token })).body.data;
    const live = (await server.request('GET', '/features?pageSize=100&excludeArchived=true', { token })).body.data;
    expect(all).toHaveLength(12);
    expect(live).toHaveLength(11);
  });
});

describe('malformed requests', () => {
  const path = '/tasks/PW-1001/estimate-propose';

  it.each([
    ['broken JSON', '{"estimatedDays": ', 'application/json', 400],
    ['empty body', '', 'application/json', 400],
    ['a JSON array', '[1]', 'application/json', 400],
    ['a prototype key', '{"__proto__": {"x": 1}, "estimatedDays": 2}', 'application/json', 400],
    ['text instead of JSON', 'estimatedDays=2', 'text/plain', 400],
    ['an unsupported media type', '<days>2</days>', 'application/xml', 415],
  ])('%s answers %s with a JSON error and changes nothing', async (_, body, type, status) => {
    const before = server.stores.tasks.get('PW-1001');
    const reply = await server.request('POST', path, { token: server.tokenFor('wanghao'), body, headers: { 'Content-Type': type } });
    expect(reply.status).toBe(status);
    expect(reply.body.error).toEqual(expect.any(String));
    expect(server.stores.tasks.get('PW-1001')).toEqual(before);
  });

  it('refuses a body over the limit with 413', async () => {
    const reply = await server.request('POST', '/pet/chat', {
      token: server.tokenFor('wanghao'),
      json: { userId: server.user('wanghao').id, message: 'x'.repeat(BODY_LIMIT) },
    });
    expect(reply.status).toBe(413);
    expect(reply.body.error).toEqual(expect.any(String));
  });

  it('answers unknown routes with a JSON 404', async () => {
    const reply = await server.request('GET', '/nothing-here', { token: server.tokenFor('wanghao') });
    expect(reply.status).toBe(404);
    expect(reply.body.error).toEqual(expect.any(String));
  });
});

describe('CORS', () => {
  const preflight = (origin: string) =>
    fetch(`${server.api}/tasks`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'authorization,content-type' },
    });

  it.each(['plumwick://pet', 'http://localhost:5173', 'http://127.0.0.1:5173'])('admits %s with the Authorization and Content-Type headers', async (origin) => {
    const response = await preflight(origin);
    expect(response.status).toBeLessThan(300);
    expect(response.headers.get('access-control-allow-origin')).toBe(origin);
    expect(response.headers.get('access-control-allow-headers')?.toLowerCase()).toContain('authorization');
    expect(response.headers.get('access-control-allow-headers')?.toLowerCase()).toContain('content-type');
  });

  it.each(['https://evil.example', 'http://localhost:5174', 'null', 'plumwick://other'])('admits nobody else: %s', async (origin) => {
    const response = await preflight(origin);
    expect(response.headers.get('access-control-allow-origin')).toBeNull();
    const get = await server.request('GET', '/users?pageSize=1', { token: server.tokenFor('boss'), headers: { Origin: origin } });
    expect(get.headers.get('access-control-allow-origin')).toBeNull();
  });
});
