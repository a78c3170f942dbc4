// @vitest-environment node
// The chat's requests through the real client against a scripted server on
// loopback; times are scaled down: the client's timer stands for 15 s, a
// slow reply for 20 s, and the chat's own bound for 120 s.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createApiClient } from '../../shared/api/client';
import { createEndpoints } from '../../shared/api/endpoints';
import { startApiTestServer, type ApiTestServer } from '../../shared/api/test-api-server';
import { createChatStorage } from './chat-storage';
import { createChatStore } from './conversation-store';
import { MemoryStorage } from '../../shared/storage/memory-storage';

const TIMER_MS = 100;
const SLOW_REPLY_MS = 300;
const BOUND_MS = 1500;

describe('chat requests on loopback', () => {
  let server: ApiTestServer;
  beforeAll(async () => {
    server = await startApiTestServer();
  });
  afterAll(() => server.close());
  beforeEach(() => void (server.requests.length = 0));

  async function ask(text: string) {
    const api = createEndpoints(
      createApiClient({ baseUrl: () => `${server.origin}/api`, token: async () => 'tok', timeoutMs: TIMER_MS }),
      { chatBoundMs: BOUND_MS },
    );
    const chat = createChatStore({
      storage: createChatStorage(new MemoryStorage()),
      now: Date.now,
      random: Math.random,
      sendChat: api.sendChat,
      confirmAction: api.confirmAction,
      thoughtCloud: () => {},
    });
    chat.load('u1');
    chat.setInput(text);
    await chat.send();
    return chat.store.getState().conversations[0].messages.map((message) => message.content);
  }

  it('waits past the usual timer for a slow reply', async () => {
    server.handle((_q, res) => setTimeout(() => res.writeHead(200).end('{"reply":"慢慢来"}'), SLOW_REPLY_MS));
    expect(await ask('hi')).toEqual(['hi', '慢慢来']);
    expect(server.requests.map((r) => [r.url, JSON.parse(r.body)])).toEqual([['/api/pet/chat', { userId: 'u1', message: 'hi' }]]);
  });

  it.each<[string, (res: import('node:http').ServerResponse) => void, string]>([
    ['a 500', (res) => res.writeHead(500).end('db down'), '出错了: API 500: db down'],
    ['a body that is not JSON', (res) => res.writeHead(200).end('<html>'), '出错了: API 200: 服务器返回的内容无法解析'],
    ['an answer without reply', (res) => res.writeHead(200).end('{"text":"hi"}'), '出错了: 服务器的回答里没有回复'],
    ['a 413 for a long message', (res) => res.writeHead(413).end('{"error":"body too large"}'), '出错了: 消息太长了，服务器收不下，请删减后再发'],
  ])('gives one error message for %s', async (_case, reply, text) => {
    server.handle((_q, res) => reply(res));
    expect(await ask('hi')).toEqual(['hi', text]);
    expect(server.requests).toHaveLength(1);
  });

  it('sends a message once when the server reads it and drops the connection', async () => {
    server.handle((_q, _res, socket) => socket.destroy());
    expect(await ask('只发一次')).toEqual(['只发一次', '出错了: 无法连接服务器']);
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(server.requests).toHaveLength(1);
  });

  it('gives up with a timeout message when the bound runs out', async () => {
    server.handle(() => {});
    const started = Date.now();
    expect(await ask('hi')).toEqual(['hi', '出错了: 请求超时']);
    expect(Date.now() - started).toBeGreaterThanOrEqual(BOUND_MS - 20);
    expect(server.requests).toHaveLength(1);
  });
});
