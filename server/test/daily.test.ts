import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DAY_MS, localDate } from '../src/domain/time.js';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());

const SECTIONS = ['companyPulse', 'teamFocus', 'projectMomentum', 'mySpotlight', 'funBeat'];

describe('GET /briefing/today', () => {
  it('answers the date and a payload with a one-liner and five sections built from the data', async () => {
    const reply = await server.request('GET', '/briefing/today', { token: server.tokenFor('wanghao') });
    expect(reply.status).toBe(200);
    expect(reply.body.date).toBe(localDate(server.clock.now()));
    const { payload } = reply.body;
    expect(payload.oneLiner).toContain('王浩');
    for (const key of SECTIONS) {
      expect(payload[key].length).toBeGreaterThan(0);
      for (const item of payload[key]) expect(item).toEqual({ text: expect.any(String), icon: expect.any(String), ...(item.dueDate ? { dueDate: expect.any(String) } : {}) });
    }
    expect(payload.mySpotlight.map((item: any) => item.text).join()).toContain('商城订单幂等处理');
    expect(payload.teamFocus.map((item: any) => item.text).join()).toContain('程序组');
  });
});

describe('check-in', () => {
  const checkin = { did: '写完了匹配服务', doing: '结算接口', blockers: '  ', mood: 4 };

  it('reports not submitted, takes a check-in, then reports submitted until the next day', async () => {
    const token = server.tokenFor('lina');
    const userId = server.user('lina').id;
    const status = () => server.request('GET', `/checkin/status?userId=${userId}`, { token }).then((r) => r.body.submitted);
    expect(await status()).toBe(false);
    const reply = await server.request('POST', '/checkin', { token, json: { userId, ...checkin } });
    expect(reply.status).toBe(200);
    expect(await status()).toBe(true);
    expect(server.db.prepare('SELECT blockers, mood FROM checkins WHERE user_id = ?').get(userId)).toEqual({ blockers: null, mood: 4 });
    server.clock.advance(DAY_MS);
    expect(await status()).toBe(false);
  });

  it.each([
    ['mood 0', { mood: 0 }],
    ['mood 6', { mood: 6 }],
    ['mood 3.5', { mood: 3.5 }],
    ['mood as text', { mood: '3' }],
    ['a blank plan', { doing: '   ' }],
    ['no did', { did: undefined }],
    ['blockers as a number', { blockers: 1 }],
  ])('refuses %s without writing', async (_, change) => {
    const token = server.tokenFor('zhaolei');
    const userId = server.user('zhaolei').id;
    const reply = await server.request('POST', '/checkin', { token, json: { userId, ...checkin, ...change } });
    expect(reply.status).toBe(400);
    expect(reply.body.error).toEqual(expect.any(String));
    expect(server.db.prepare('SELECT COUNT(*) AS n FROM checkins WHERE user_id = ?').get(userId)).toEqual({ n: 0 });
  });

  it('lets managers, and only them, look at another user\'s status', async () => {
    const path = `/checkin/status?userId=${server.user('sunyue').id}`;
    expect((await server.request('GET', path, { token: server.tokenFor('lead-design') })).status).toBe(200);
    expect((await server.request('GET', path, { token: server.tokenFor('liuyang') })).status).toBe(403);
  });
});
