import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { HostileAnswers } from '../src/hostile/hostileAnswers.js';
import { startTestServer, type TestServer } from './harness.js';

const CANARY = 'http://127.0.0.1:9/canary';

describe('hostile answers', () => {
  let server: TestServer;
  beforeAll(async () => {
    server = await startTestServer({ hostile: new HostileAnswers(7, CANARY) });
  });
  afterAll(() => server.close());

  it('keep identifiers and the level but fill every other field with hostile values', async () => {
    const lead = server.user('lead-tech');
    const token = server.tokenFor('lead-tech');
    // Some reads answer an error on purpose; the seed makes which ones fixed.
    let reply = await server.request('GET', `/users/${lead.id}`, { token });
    for (let tries = 0; reply.status !== 200 && tries < 20; tries++) reply = await server.request('GET', `/users/${lead.id}`, { token });
    expect(reply.status).toBe(200);
    const user = JSON.parse(reply.text);
    expect(user.id).toBe(lead.id);
    expect(user.levelKey).toBe(lead.levelKey);
    expect(user.name).not.toBe(lead.name);
    expect(Object.keys(user)).toContain('__proto__');
    expect(Object.getPrototypeOf(user)).toBe(Object.prototype);
  });

  it('write the numbers JavaScript cannot hold and 100,000 nested arrays as raw JSON text', () => {
    const answers = new HostileAnswers(1, CANARY);
    const text = Array.from({ length: 60 }, () => answers.text({ a: 1, b: 'x' })).join('\n');
    for (const raw of ['9007199254740993', '123456789012345678901234567890', ':-0', '['.repeat(100_000)]) expect(text).toContain(raw);
    for (const line of text.split('\n').filter((line) => !line.includes('[[[['))) expect(() => JSON.parse(line)).not.toThrow();
  });

  it('are the same for the same seed and differ for another', () => {
    const run = (seed: number) => {
      const answers = new HostileAnswers(seed, CANARY);
      return Array.from({ length: 10 }, () => answers.text({ title: 't', count: 2, done: false })).join('\n');
    };
    expect(run(3)).toBe(run(3));
    expect(run(3)).not.toBe(run(4));
  });

  it('name the canary in every payload that would run or load', () => {
    const answers = new HostileAnswers(5, CANARY);
    const seen = new Set(Array.from({ length: 200 }, () => answers.rewrite('a')));
    const payloads = [...seen].filter((value): value is string => typeof value === 'string' && /<|javascript:|data:/.test(value));
    expect(payloads.length).toBeGreaterThanOrEqual(6);
    for (const payload of payloads) expect(payload).toContain(CANARY);
  });
});
