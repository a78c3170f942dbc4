import net from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
let token: string;
let me: string;

beforeAll(async () => {
  server = await startTestServer();
  token = server.tokenFor('wanghao');
  me = server.user('wanghao').id;
});
afterAll(() => server.close());

describe('POST /pet/heartbeat', () => {
  it('records the latest beat of the user', async () => {
    const beat = { userId: me, isActive: false, idleSeconds: 420, version: '0.8.6', platform: 'linux' };
    const reply = await server.request('POST', '/pet/heartbeat', { token, json: beat });
    expect(reply.status).toBe(200);
    expect(server.stores.pet.lastHeartbeat(me)).toMatchObject({ ...beat, receivedAt: server.clock.now().toISOString() });
  });

  it.each([
    ['isActive as text', { isActive: 'true' }, 400],
    ['negative idle time', { idleSeconds: -1 }, 400],
    ['no platform', { platform: undefined }, 400],
    ['another user', { userId: 'someone-else' }, 403],
  ])('refuses %s', async (_, change, status) => {
    const beat = { userId: me, isActive: true, idleSeconds: 3, version: null, platform: 'linux', ...change };
    expect((await server.request('POST', '/pet/heartbeat', { token, json: beat })).status).toBe(status);
  });
});

describe('POST /pet/confirm-action', () => {
  const confirm = (pendingAction: unknown, userId = me) => server.request('POST', '/pet/confirm-action', { token, json: { userId, pendingAction } });

  it('runs update_task_status through the workflow', async () => {
    const task = server.addTask({ assigneeId: me });
    const reply = await confirm({ toolName: 'update_task_status', args: { taskId: task.id, newStatus: 'DOING' } });
    expect(reply.body).toEqual({ ok: true, result: { taskId: task.id, fromStatus: 'TODO', toStatus: 'DOING' } });
    expect(server.stores.tasks.get(task.id)!.status).toBe('DOING');
  });

  it.each([
    ['an unknown tool', { toolName: 'delete_everything', args: {} }, '未知操作: delete_everything'],
    ['an inherited property name as tool', { toolName: 'constructor', args: {} }, '未知操作: constructor'],
    ['a missing task id', { toolName: 'update_task_status', args: { newStatus: 'DOING' } }, '参数无效: taskId'],
    ['an unknown status', { toolName: 'update_task_status', args: { taskId: 'PW-1001', newStatus: 'FINISHED' } }, '参数无效: newStatus'],
    ['args that are not an object', { toolName: 'update_task_status', args: 'PW-1001' }, '参数无效: args'],
    ['an unknown task', { toolName: 'update_task_status', args: { taskId: 'PW-0', newStatus: 'DOING' } }, '找不到任务 PW-0'],
  ])('answers ok false for %s', async (_, action, error) => {
    const reply = await confirm(action);
    expect(reply.status).toBe(200);
    expect(reply.body).toEqual({ ok: false, error });
  });

  it.each([
    ['a status the workflow cannot reach', 'TODO', 'DONE', '不能直接改为「完成」'],
    ['a review decision by a member', 'REVIEW', 'DONE', '没有权限'],
  ] as const)('answers ok false for %s and leaves the task', async (_, status, newStatus, error) => {
    const task = server.addTask({ assigneeId: me, status, taskType: 'TECH_BIZ' });
    const reply = await confirm({ toolName: 'update_task_status', args: { taskId: task.id, newStatus } });
    expect(reply.body.ok).toBe(false);
    expect(reply.body.error).toContain(error);
    expect(server.stores.tasks.get(task.id)!.status).toBe(status);
  });

  it.each([
    ['no pending action', undefined, 400],
    ['another user', { toolName: 'update_task_status', args: {} }, 403],
  ])('refuses %s', async (_, action, status) => {
    const reply = await confirm(action, status === 403 ? server.user('lina').id : me);
    expect(reply.status).toBe(status);
  });
});

describe('POST /pet/chat', () => {
  it('reads a 2 MB message to its end before answering 413 with a JSON error, so the sender sees the answer', async () => {
    const body = Buffer.from(JSON.stringify({ userId: me, message: '日志行\n'.repeat((2 * 1024 * 1024) / 10) }));
    const socket = net.connect(Number(new URL(server.origin).port), '127.0.0.1');
    let answer = '';
    socket.on('data', (chunk) => (answer += chunk.toString()));
    const ended = new Promise((resolve) => socket.on('close', resolve));
    socket.write(
      `POST /api/pet/chat HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer ${server.tokenFor('wanghao')}\r\n` +
        `Content-Type: application/json\r\nContent-Length: ${body.length}\r\nConnection: close\r\n\r\n`,
    );
    socket.write(body.subarray(0, body.length / 2));
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect([answer, socket.destroyed]).toEqual(['', false]);
    socket.end(body.subarray(body.length / 2));
    await ended;
    expect(answer).toMatch(/^HTTP\/1.1 413/);
    expect(JSON.parse(answer.slice(answer.indexOf('\r\n\r\n') + 4)).error).toMatch(/too large/);
  });

  const chat = async (message: string, login = 'wanghao') => {
    const reply = await server.request('POST', '/pet/chat', {
      token: server.tokenFor(login),
      json: { userId: server.user(login).id, message },
    });
    expect(reply.status).toBe(200);
    return reply.body as { reply: string; pendingActions?: any[] };
  };

  it('lists the running tasks', async () => {
    const answer = await chat('我手上有哪些进行中的任务？');
    expect(answer.reply).toContain('公会战匹配服务');
    expect(answer.reply).toContain('排行榜缓存预热');
    expect(answer.pendingActions).toBeUndefined();
  });

  it('names the overdue tasks', async () => {
    const answer = await chat('有逾期的任务吗');
    expect(answer.reply).toContain('公会战匹配服务');
    expect(answer.reply).not.toContain('排行榜缓存预热');
  });

  it('suggests what to do next and offers to start it', async () => {
    const answer = await chat('接下来做什么？', 'liuyang');
    expect(answer.reply).toContain('雾隐森林关卡设计');
    expect(answer.pendingActions).toEqual([expect.objectContaining({ toolName: 'update_task_status', args: expect.objectContaining({ newStatus: 'DOING' }) })]);
  });

  it('proposes an action for a named task, which confirm-action then carries out', async () => {
    const task = server.addTask({ assigneeId: me, title: '整理接口文档', status: 'DOING', startedAt: server.clock.now().toISOString() });
    const transcript = '[对话历史]\n用户: 你好\nvu: 你好呀\n\n[当前消息]\n《整理接口文档》搞定了，帮我标记完成';
    const answer = await chat(transcript);
    expect(answer.pendingActions).toEqual([
      {
        id: expect.any(String),
        toolName: 'update_task_status',
        args: { taskId: task.id, newStatus: 'DONE' },
        humanReadable: '把《整理接口文档》从「进行中」改为「完成」',
      },
    ]);
    const { toolName, args } = answer.pendingActions![0];
    const done = await server.request('POST', '/pet/confirm-action', { token, json: { userId: me, pendingAction: { toolName, args } } });
    expect(done.body.ok).toBe(true);
    expect(server.stores.tasks.get(task.id)!.status).toBe('DONE');
  });

  it.each([
    ['开始《公会战日志埋点》', 'DOING'],
    ['公会战日志埋点 卡住了', 'BLOCKED'],
  ])('"%s" proposes %s', async (message, newStatus) => {
    const answer = await chat(message);
    expect(answer.pendingActions?.[0]?.args).toEqual({ taskId: server.task('公会战日志埋点').id, newStatus });
  });

  it('explains instead of proposing a step the workflow does not allow', async () => {
    const answer = await chat('完成《公会战日志埋点》');
    expect(answer.pendingActions).toBeUndefined();
    expect(answer.reply).toContain('待办');
  });

  it.each([
    [{}, 400],
    [{ message: '' }, 400],
    [{ message: '   ' }, 400],
    [{ message: 5 }, 400],
    [{ message: 'hi', userId: 'someone-else' }, 403],
  ])('refuses %j', async (change: Record<string, unknown>, status) => {
    const reply = await server.request('POST', '/pet/chat', { token, json: { userId: me, ...change } });
    expect(reply.status).toBe(status);
  });
});
