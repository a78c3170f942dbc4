import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openDatabase } from '../src/db/database.js';
import { TaskService } from '../src/domain/taskService.js';
import { atLocalTime } from '../src/domain/time.js';
import { createStores } from '../src/store/stores.js';
import { startTestServer, type TestServer } from './harness.js';
import { openStream, type TestStream } from './sseClient.js';

let server: TestServer;
const streams: TestStream[] = [];

beforeAll(async () => {
  server = await startTestServer({ streamHeartbeatMs: 100 });
});
afterEach(() => streams.splice(0).forEach((stream) => stream.close()));
afterAll(() => server.close());

async function streamOf(login: string, headers: Record<string, string> = {}): Promise<TestStream> {
  const user = server.user(login);
  const stream = await openStream(`${server.api}/pet/events?userId=${encodeURIComponent(user.id)}`, {
    Authorization: `Bearer ${server.tokenFor(login)}`,
    ...headers,
  });
  streams.push(stream);
  await stream.waitForComment('connected');
  return stream;
}

/** Another process writing the data file, as the demo command does. */
function otherProcessService(): { service: TaskService; close(): void } {
  const db = openDatabase(server.dataFile);
  return { service: new TaskService(createStores(db), server.clock.now, () => {}), close: () => db.close() };
}

describe('GET /pet/events', () => {
  it('is an event stream, readable by the pet page, that sends keep-alive comments', async () => {
    const stream = await streamOf('wanghao', { Origin: 'plumwick://pet' });
    expect(stream.status).toBe(200);
    expect(stream.headers.get('content-type')).toMatch(/^text\/event-stream/);
    expect(stream.headers.get('access-control-allow-origin')).toBe('plumwick://pet');
    await stream.waitForComment('heartbeat');
  });

  it('tells the assignee when someone else changes the status, with an event id', async () => {
    const stream = await streamOf('lina');
    const lina = server.user('lina').id;
    const own = server.addTask({ assigneeId: lina });
    await server.request('POST', `/tasks/${own.id}/transition`, { token: server.tokenFor('lina'), json: { event: 'START' } });
    const review = server.addTask({ assigneeId: lina, status: 'REVIEW', taskType: 'TECH_BIZ', startedAt: server.clock.now().toISOString() });
    await server.request('POST', `/tasks/${review.id}/transition`, { token: server.tokenFor('lead-tech'), json: { event: 'APPROVE_REVIEW' } });

    const message = await stream.next();
    expect(message.id).toMatch(/^\d+$/);
    expect(JSON.parse(message.data)).toEqual({
      type: 'task.statusChanged',
      taskId: review.id,
      taskTitle: review.title,
      fromStatus: 'REVIEW',
      toStatus: 'DONE',
    });
    // Her own START was not announced back to her.
    expect(stream.messages).toHaveLength(1);
  });

  it('delivers changes written by another process to the right user only', async () => {
    const wudi = await streamOf('wudi');
    const hejing = await streamOf('hejing');
    const task = server.task('排行榜徽章');
    const other = otherProcessService();
    try {
      other.service.assign(task.id, server.user('hejing').id, null);
      other.service.create({ title: '新的演示任务', taskType: 'DESIGN', priority: 'P1', assigneeId: server.user('hejing').id }, null);
    } finally {
      other.close();
    }
    const reassigned = JSON.parse((await hejing.next()).data);
    expect(reassigned).toEqual({ type: 'task.reassigned', taskId: task.id, taskTitle: '排行榜徽章' });
    const assigned = JSON.parse((await hejing.next((m) => JSON.parse(m.data).type === 'task.assigned')).data);
    expect(assigned.taskTitle).toBe('新的演示任务');
    expect(wudi.messages).toHaveLength(0);
  });

  it('warns of a deadline tomorrow once per due date', async () => {
    const stream = await streamOf('zhengkai');
    const dueTomorrow = atLocalTime(server.clock.now(), 1, 15).toISOString();
    const task = server.addTask({ assigneeId: server.user('zhengkai').id, dueDate: dueTomorrow });
    expect(server.context.tasks.warnApproachingDeadlines()).toBe(1);
    expect(server.context.tasks.warnApproachingDeadlines()).toBe(0);
    expect(JSON.parse((await stream.next()).data)).toEqual({ type: 'deadline.approaching', taskId: task.id, taskTitle: task.title });
  });

  it('replays what a reconnecting client missed after its Last-Event-ID', async () => {
    const first = await streamOf('sunyue');
    const sunyue = server.user('sunyue').id;
    const a = server.context.tasks.create({ title: '错过的任务一', taskType: 'DESIGN', priority: 'P2', assigneeId: sunyue }, null);
    const seen = await first.next();
    first.close();
    server.context.tasks.create({ title: '错过的任务二', taskType: 'DESIGN', priority: 'P2', assigneeId: sunyue }, null);
    const again = await streamOf('sunyue', { 'Last-Event-ID': seen.id! });
    expect(JSON.parse((await again.next()).data).taskTitle).toBe('错过的任务二');
    expect(again.messages.map((m) => JSON.parse(m.data).taskId)).not.toContain(a.id);
  });

  it('refuses to stream another user\'s events', async () => {
    const reply = await server.request('GET', `/pet/events?userId=${server.user('boss').id}`, { token: server.tokenFor('lina') });
    expect(reply.status).toBe(403);
    expect(reply.body.error).toEqual(expect.any(String));
  });
});
