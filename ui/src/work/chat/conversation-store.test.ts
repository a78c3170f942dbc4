import { describe, expect, it } from 'vitest';
import { ApiStatusError, ApiTransportError } from '../../shared/api/errors';
import { composeTranscript, titleOf, type ChatMessage, type Conversation } from './conversation';
import { MemoryStorage } from '../../shared/storage/memory-storage';
import { chatFixture, settle } from './test-chat';

const ACTION = { toolName: 'update_task_status', args: { taskId: 't1', newStatus: 'DOING' }, humanReadable: '开始「登录页」' };

const stored = (storage: MemoryStorage, userId = 'u1'): Conversation[] =>
  JSON.parse(storage.getItem(`pet-chat-convos:${userId}`) ?? 'null');

const conversation = (id: string, messages: number, updatedAt: number): Conversation => ({
  id,
  title: id,
  updatedAt,
  messages: Array.from({ length: messages }, (_, i) => ({ id: i, role: 'user' as const, content: `m${i}` })),
});

describe('conversation store: sending', () => {
  it('writes the exact stored text: the question, the reply with its well-formed actions, and the current id', async () => {
    const { store, say, chat, storage, clock } = chatFixture();
    store.load('u1');
    const sent = say('  帮我开始登录页  ');
    clock.now += 1000;
    chat.last.answer({ reply: '好的\n要开始吗？', pendingActions: [ACTION, { toolName: 'x', args: {} }, 'junk'] });
    await sent;
    expect(chat.calls.map((call) => [call.userId, call.body])).toEqual([['u1', '帮我开始登录页']]);
    expect(storage.getItem('pet-chat-convos:u1')).toBe(
      '[{"id":"loyw3v280l78","title":"帮我开始登录页","messages":[' +
        '{"id":1700000000000,"role":"user","content":"帮我开始登录页"},' +
        '{"id":1700000000001,"role":"bot","content":"好的\\n要开始吗？","pendingActions":[{"toolName":"update_task_status","args":{"taskId":"t1","newStatus":"DOING"},"humanReadable":"开始「登录页」","state":"pending"}]}],' +
        '"updatedAt":1700000001000}]',
    );
    expect(storage.getItem('pet-chat-current:u1')).toBe('loyw3v280l78');
  });

  it('sends one message for two presses in one tick, and signals the cloud around the request', async () => {
    const { store, say, chat, cloud, state } = chatFixture();
    store.load('u1');
    const first = say('一');
    void store.send();
    expect([chat.calls.length, state().waiting, state().input, cloud]).toEqual([1, true, '', ['answering']]);
    chat.last.answer({ reply: 'ok' });
    await first;
    expect([state().waiting, cloud]).toEqual([false, ['answering', 'idle']]);
  });

  it.each([
    ['blank input', '   ', 'u1'],
    ['nobody signed in', 'hi', null],
  ])('does nothing with %s', async (_case, text, user) => {
    const { store, say, chat, storage } = chatFixture();
    store.load(user);
    await say(text);
    expect([chat.calls.length, storage.items.size]).toEqual([0, 0]);
  });

  it.each<[string, unknown, string]>([
    ['a server error', new ApiStatusError(500, 'boom'), '出错了: API 500: boom'],
    ['a body too long for the server', new ApiStatusError(413, '{"error":"too large"}'), '出错了: 消息太长了，服务器收不下，请删减后再发'],
    ['the bound running out', new ApiTransportError('timeout'), '出错了: 请求超时'],
    ['an answer without a text reply', { reply: 42 }, '出错了: 服务器的回答里没有回复'],
    ['an answer that is not an object', 'ok', '出错了: 服务器的回答里没有回复'],
  ])('turns %s into one error message after the kept question', async (_case, outcome, text) => {
    const { store, say, chat, state } = chatFixture();
    store.load('u1');
    const sent = say('hi');
    if (outcome instanceof Error) chat.last.fail(outcome);
    else chat.last.answer(outcome);
    await sent;
    expect(state().conversations[0].messages.map((m) => [m.role, m.content])).toEqual([['user', 'hi'], ['bot', text]]);
  });

  it('adds nothing when the panel closes while waiting; the question stays, and is never sent again', async () => {
    const { store, say, chat, cloud, storage } = chatFixture();
    store.load('u1');
    const sent = say('hi');
    store.cancelRequest();
    await sent;
    expect(chat.last.signal?.aborted).toBe(true);
    expect(stored(storage)[0].messages.map((m) => m.content)).toEqual(['hi']);
    expect([chat.calls.length, cloud]).toEqual([1, ['answering', 'idle']]);
  });

  it('writes the answer into the conversation it was asked in, on its messages as they are then', async () => {
    const { store, say, chat, confirm, state } = chatFixture();
    store.load('u1');
    const first = say('开始吧');
    chat.last.answer({ reply: '确认？', pendingActions: [ACTION] });
    await first;
    const asked = state().currentId!;
    const botId = state().conversations[0].messages[1].id;

    const waiting = say('还有呢');
    const confirming = store.confirm(botId, 0);
    confirm.last.answer({ ok: true, result: { status: 'DOING' } });
    await confirming;
    store.newConversation();
    chat.calls[0].answer({ reply: 'late' });
    chat.last.answer({ reply: '都好了' });
    await waiting;

    const asked_ = state().conversations.find((c) => c.id === asked)!;
    expect(asked_.messages.map((m) => m.content)).toEqual(['开始吧', '确认？', '还有呢', '都好了']);
    expect(asked_.messages[1].pendingActions?.[0]).toMatchObject({ state: 'done', result: { status: 'DOING' } });
    expect(state().currentId).not.toBe(asked);
  });

  it('cancels the awaited answer when its conversation is deleted, so it never comes back', async () => {
    const { store, say, chat, storage, cloud, state } = chatFixture();
    store.load('u1');
    const sent = say('hi');
    const id = state().currentId!;
    store.remove(id);
    await sent;
    expect([chat.last.signal?.aborted, state().conversations, state().currentId, stored(storage)]).toEqual([true, [], null, []]);
    expect(storage.getItem('pet-chat-current:u1')).toBeNull();
    expect(cloud).toEqual(['answering', 'idle']);
  });

  it('writes nothing for either user when the user signs out while waiting', async () => {
    const { store, say, chat, storage } = chatFixture();
    store.load('u1');
    const sent = say('hi');
    const before = storage.getItem('pet-chat-convos:u1');
    store.load('u2');
    chat.last.answer({ reply: 'for u1' });
    await sent;
    expect([storage.getItem('pet-chat-convos:u1'), storage.getItem('pet-chat-convos:u2')]).toEqual([before, null]);
  });

  it('keeps the last 30 messages: the 31st drops the first', async () => {
    const { store, say, chat, state } = chatFixture();
    store.load('u1');
    for (let i = 1; i <= 16; i++) {
      const sent = say(`q${i}`);
      chat.last.answer({ reply: `a${i}` });
      await sent;
    }
    const messages = state().conversations[0].messages;
    expect([messages.length, messages[0].content, messages[29].content]).toEqual([30, 'q2', 'a16']);
  });
});

describe('conversation texts', () => {
  it.each([
    ['25 characters', 'abcdefghijklmnopqrstuvwxy', 'abcdefghijklmnopqrst'],
    ['an emoji at position 20', `${'一'.repeat(19)}👩‍💻好`, `${'一'.repeat(19)}👩‍💻`],
    ['a surrogate pair at position 20', `${'a'.repeat(19)}😀b`, `${'a'.repeat(19)}😀`],
  ])('a title of %s keeps the first 20 whole characters', (_case, text, title) => {
    expect(titleOf(text)).toBe(title);
  });

  const message = (i: number): ChatMessage => ({ id: i, role: i % 2 ? 'bot' : 'user', content: `第${i}行\n续` });
  it.each([
    [0, '现在\n几点'],
    [1, '[对话历史]\n用户: 第0行\n续\n\n[当前消息]\n现在\n几点'],
    [12, `[对话历史]\n${[2, 3, 4, 5, 6, 7, 8, 9, 10, 11].map((i) => `${i % 2 ? 'vu' : '用户'}: 第${i}行\n续`).join('\n')}\n\n[当前消息]\n现在\n几点`],
  ])('the transcript after %i prior messages', (count, text) => {
    expect(composeTranscript(Array.from({ length: count }, (_, i) => message(i)), '现在\n几点')).toBe(text);
  });

  it('counts an earlier error message as a bot message in the transcript', async () => {
    const { store, say, chat } = chatFixture();
    store.load('u1');
    const first = say('a');
    chat.last.fail(new ApiStatusError(500, 'x'));
    await first;
    void say('b');
    expect(chat.last.body).toBe('[对话历史]\n用户: a\nvu: 出错了: API 500: x\n\n[当前消息]\nb');
  });
});

describe('conversation store: storage', () => {
  it('writes the most recently used 20 in list order, keeping the first-created one that is in use', async () => {
    const storage = new MemoryStorage();
    const list = Array.from({ length: 21 }, (_, i) => conversation(`c${i}`, 2, 1000 + i));
    storage.setItem('pet-chat-convos:u1', JSON.stringify(list));
    storage.setItem('pet-chat-current:u1', 'c0');
    const { store, say, chat, state } = chatFixture({ storage, start: 5000 });
    store.load('u1');
    const sent = say('again');
    chat.last.answer({ reply: 'ok' });
    await sent;
    expect(stored(storage).map((c) => c.id)).toEqual(['c0', ...list.slice(2).map((c) => c.id)]);
    expect(state().conversations).toHaveLength(21);
  });

  it('leaves out empty conversations other than the current one, so 25 empty "+ 新建" push nothing out', () => {
    const storage = new MemoryStorage();
    storage.setItem('pet-chat-convos:u1', JSON.stringify([conversation('kept', 1, 1)]));
    const { store, state } = chatFixture({ storage });
    store.load('u1');
    for (let i = 0; i < 25; i++) store.newConversation();
    expect(stored(storage).map((c) => c.id)).toEqual(['kept', state().currentId]);
    expect(storage.getItem('pet-chat-current:u1')).toBe(state().currentId);
  });

  it.each([
    ['keyed list absent: the old list moves to the user', null, ['legacy']],
    ['keyed list present: the old keys are only removed', JSON.stringify([conversation('mine', 1, 1)]), ['mine']],
  ])('migrates the older layout with %s', (_case, keyed, ids) => {
    const storage = new MemoryStorage();
    storage.setItem('pet-chat-convos', JSON.stringify([conversation('legacy', 1, 1)]));
    storage.setItem('pet-chat-current', 'legacy');
    if (keyed) storage.setItem('pet-chat-convos:u1', keyed);
    const { store, state } = chatFixture({ storage });
    store.load('u1');
    expect(state().conversations.map((c) => c.id)).toEqual(ids);
    expect([storage.getItem('pet-chat-convos'), storage.getItem('pet-chat-current')]).toEqual([null, null]);
    expect(storage.getItem('pet-chat-current:u1')).toBe(keyed ? null : 'legacy');
  });

  it.each([
    ['text that is not JSON', '[{"id":', []],
    ['an object', '{"id":"c1"}', []],
    [
      'a list with broken entries',
      JSON.stringify([
        conversation('good', 1, 1),
        { id: 'no-messages', title: '', updatedAt: 1 },
        7,
        { ...conversation('mixed', 0, 2), messages: [{ id: 1, role: 'user', content: 'ok' }, { id: 2, role: 'robot', content: 'x' }] },
      ]),
      [['good', 1], ['mixed', 1]],
    ],
  ])('reads %s keeping only the well-formed conversations', (_case, text, expected) => {
    const storage = new MemoryStorage();
    storage.setItem('pet-chat-convos:u1', text);
    const { store, state } = chatFixture({ storage });
    store.load('u1');
    expect(state().conversations.map((c) => [c.id, c.messages.length])).toEqual(expected);
  });

  it('shows an action saved while executing as failed with a retry, since its outcome is unknown', () => {
    const storage = new MemoryStorage();
    const bot = { id: 2, role: 'bot', content: 'r', pendingActions: [{ ...ACTION, state: 'executing' }, { ...ACTION, state: 'done', result: 1 }] };
    storage.setItem('pet-chat-convos:u1', JSON.stringify([{ ...conversation('c', 0, 1), messages: [bot] }]));
    const { store, state } = chatFixture({ storage });
    store.load('u1');
    expect(state().conversations[0].messages[0].pendingActions?.map((a) => [a.state, a.error])).toEqual([
      ['failed', '未知错误'],
      ['done', undefined],
    ]);
  });

  it('leaves the stored list as it was when a save is refused, logs once, and goes on in memory', async () => {
    const storage = new MemoryStorage();
    storage.setItem('pet-chat-convos:u1', JSON.stringify([conversation('old', 1, 1)]));
    const { store, say, chat, state, logged } = chatFixture({ storage });
    store.load('u1');
    storage.full = true;
    const sent = say('hi');
    chat.last.answer({ reply: 'ok' });
    await sent;
    expect(stored(storage).map((c) => c.id)).toEqual(['old']);
    expect(state().conversations).toHaveLength(2);
    expect(logged).toHaveLength(1);
  });
});

describe('conversation store: action cards', () => {
  async function withCard() {
    const fixture = chatFixture();
    fixture.store.load('u1');
    const sent = fixture.say('开始');
    fixture.chat.last.answer({ reply: '确认？', pendingActions: [ACTION] });
    await sent;
    const botId = fixture.state().conversations[0].messages[1].id;
    const card = () => fixture.state().conversations[0].messages[1].pendingActions![0];
    return { ...fixture, botId, card };
  }

  it.each<[string, (reply: { answer(v: unknown): void; fail(e: Error): void }) => void, object]>([
    ['ok true', (r) => r.answer({ ok: true, result: { id: 't1' } }), { state: 'done', result: { id: 't1' } }],
    ['ok false with an error', (r) => r.answer({ ok: false, error: '没有权限' }), { state: 'failed', error: '没有权限' }],
    ['ok false without an error', (r) => r.answer({ ok: false }), { state: 'failed', error: '未知错误' }],
    ['a failed request', (r) => r.fail(new ApiStatusError(500, 'down')), { state: 'failed', error: 'API 500: down' }],
  ])('confirming with %s', async (_case, reply, outcome) => {
    const { store, confirm, botId, card, storage } = await withCard();
    const confirming = store.confirm(botId, 0);
    expect(card().state).toBe('executing');
    expect(stored(storage)[0].messages[1].pendingActions?.[0].state).toBe('executing');
    reply(confirm.last);
    await confirming;
    expect(card()).toEqual({ ...ACTION, ...outcome });
    expect(confirm.calls.map((c) => [c.userId, c.body])).toEqual([['u1', { toolName: ACTION.toolName, args: ACTION.args }]]);
  });

  it('sends one request per press, retries from failed without the old error, and ignores presses on other states', async () => {
    const { store, confirm, botId, card, clock, state } = await withCard();
    const first = store.confirm(botId, 0);
    void store.confirm(botId, 0);
    confirm.last.answer({ ok: false, error: 'busy' });
    await first;
    clock.now += 5;
    const retry = store.confirm(botId, 0);
    expect(card()).toEqual({ ...ACTION, state: 'executing' });
    expect(state().conversations[0].updatedAt).toBe(clock.now);
    confirm.last.answer({ ok: true });
    await retry;
    store.cancelAction(botId, 0);
    await store.confirm(botId, 0);
    expect([confirm.calls.length, card().state]).toEqual([2, 'done']);
  });

  it('cancels a pending card without sending anything', async () => {
    const { store, confirm, botId, card, storage } = await withCard();
    store.cancelAction(botId, 0);
    await settle();
    expect([card().state, stored(storage)[0].messages[1].pendingActions?.[0].state, confirm.calls.length]).toEqual(['cancelled', 'cancelled', 0]);
  });
});
