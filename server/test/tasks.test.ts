import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DAY_MS } from '../src/domain/time.js';
import type { Task, TaskEvent, TaskStatus, TaskType } from '../src/domain/types.js';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
let memberToken: string;
let member: string;

beforeAll(async () => {
  server = await startTestServer();
  memberToken = server.tokenFor('wanghao');
  member = server.user('wanghao').id;
});
afterAll(() => server.close());

const TASK_KEYS = [
  'id', 'title', 'description', 'status', 'taskType', 'priority', 'assigneeId', 'startedAt', 'dueDate',
  'completedAt', 'estimatedDays', 'estimatePending', 'estimateConfirmed', 'actualDays',
];

describe('GET /tasks', () => {
  it('lists one user\'s tasks with every Task key, archived ones left out on request', async () => {
    const reply = await server.request('GET', `/tasks?pageSize=5000&assigneeId=${member}&excludeArchived=true`, { token: memberToken });
    expect(reply.status).toBe(200);
    expect(reply.body.data.length).toBeGreaterThan(5);
    for (const task of reply.body.data as Task[]) {
      expect(Object.keys(task)).toEqual(expect.arrayContaining(TASK_KEYS));
      expect(task.assigneeId).toBe(member);
      if (task.completedAt) expect(task.completedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    }
  });

  it('answers every status, type and priority, and archived tasks only when asked', async () => {
    const all = (await server.request('GET', '/tasks?pageSize=5000', { token: memberToken })).body.data as Task[];
    const live = (await server.request('GET', '/tasks?pageSize=5000&excludeArchived=true', { token: memberToken })).body.data as Task[];
    expect(new Set(live.map((t) => t.status))).toEqual(new Set(['TODO', 'DOING', 'REVIEW', 'BLOCKED', 'DONE']));
    expect(new Set(live.map((t) => t.taskType))).toEqual(new Set(['DESIGN', 'CONFIG', 'TECH_BIZ', 'TECH_INFRA', 'ART_ASSET']));
    expect(new Set(live.map((t) => t.priority))).toEqual(new Set(['P0', 'P1', 'P2', 'P3']));
    expect(all.some((t) => t.archived)).toBe(true);
    expect(live.some((t) => t.archived)).toBe(false);
  });

  it('holds at most pageSize tasks', async () => {
    const reply = await server.request('GET', '/tasks?pageSize=3', { token: memberToken });
    expect(reply.body.data).toHaveLength(3);
    expect(reply.body.total).toBeGreaterThan(3);
  });

  it('answers the same bytes while nothing changes, and the new state after a write', async () => {
    const list = `/tasks?pageSize=5000&assigneeId=${member}`;
    const task = server.addTask({ status: 'TODO', taskType: 'DESIGN', assigneeId: member });
    const before = await server.request('GET', list, { token: memberToken });
    expect(before.headers.get('content-type')).toBe('application/json; charset=utf-8');
    expect((await server.request('GET', list, { token: memberToken })).text).toBe(before.text);
    await server.request('POST', `/tasks/${task.id}/transition`, { token: memberToken, json: { event: 'START' } });
    const after = (await server.request('GET', list, { token: memberToken })).body.data as Task[];
    expect(after.find((t) => t.id === task.id)?.status).toBe('DOING');
    const other = (await server.request('GET', `${list}&excludeArchived=true`, { token: memberToken })).body.data as Task[];
    expect(other.find((t) => t.id === task.id)?.status).toBe('DOING');
  });

  it.each(['0', '5001', '-1', '2.5', 'abc', ''])('refuses pageSize=%s with 400', async (pageSize) => {
    const reply = await server.request('GET', `/tasks?pageSize=${pageSize}`, { token: memberToken });
    expect(reply.status).toBe(400);
    expect(reply.body.error).toContain('pageSize');
  });
});

describe('POST /tasks/{id}/transition', () => {
  const cases: [TaskStatus, TaskType, TaskEvent, TaskStatus | 409][] = [
    ['TODO', 'DESIGN', 'START', 'DOING'],
    ['TODO', 'DESIGN', 'BLOCK', 'BLOCKED'],
    ['TODO', 'DESIGN', 'COMPLETE', 409],
    ['DOING', 'DESIGN', 'COMPLETE', 'DONE'],
    ['DOING', 'TECH_BIZ', 'SUBMIT_REVIEW', 'REVIEW'],
    ['DOING', 'TECH_INFRA', 'SUBMIT_REVIEW', 'REVIEW'],
    ['DOING', 'DESIGN', 'SUBMIT_REVIEW', 409],
    ['DOING', 'DESIGN', 'BLOCK', 'BLOCKED'],
    ['DOING', 'DESIGN', 'START', 409],
    ['BLOCKED', 'DESIGN', 'UNBLOCK', 'DOING'],
    ['BLOCKED', 'DESIGN', 'START', 'DOING'],
    ['REVIEW', 'TECH_BIZ', 'APPROVE_REVIEW', 'DONE'],
    ['REVIEW', 'TECH_BIZ', 'REJECT_REVIEW', 'DOING'],
    ['REVIEW', 'TECH_BIZ', 'COMPLETE', 409],
    ['DONE', 'DESIGN', 'START', 409],
    ['DONE', 'DESIGN', 'UNBLOCK', 409],
  ];

  it.each(cases)('%s %s task, %s -> %s', async (status, taskType, event, expected) => {
    const started = status === 'TODO' ? null : new Date(server.clock.now().getTime() - 2 * DAY_MS).toISOString();
    const task = server.addTask({ status, taskType, assigneeId: member, startedAt: started });
    const token = event.endsWith('_REVIEW') && event !== 'SUBMIT_REVIEW' ? server.tokenFor('lead-tech') : memberToken;
    const reply = await server.request('POST', `/tasks/${task.id}/transition`, { token, json: { event, note: 'via desktop pet' } });
    if (expected === 409) {
      expect(reply.status).toBe(409);
      expect(reply.body.error).toEqual(expect.any(String));
      expect(server.stores.tasks.get(task.id)!.status).toBe(status);
    } else {
      expect(reply.status).toBe(200);
      expect(server.stores.tasks.get(task.id)!.status).toBe(expected);
    }
  });

  it('unblocks a task that was never started back to TODO', async () => {
    const task = server.addTask({ status: 'BLOCKED', assigneeId: member });
    await server.request('POST', `/tasks/${task.id}/transition`, { token: memberToken, json: { event: 'UNBLOCK' } });
    expect(server.stores.tasks.get(task.id)!.status).toBe('TODO');
  });

  it('stamps the start, and on completion the completion time and the days spent', async () => {
    const task = server.addTask({ assigneeId: member });
    await server.request('POST', `/tasks/${task.id}/transition`, { token: memberToken, json: { event: 'START', triggeredBy: member } });
    const startedAt = server.stores.tasks.get(task.id)!.startedAt;
    expect(startedAt).toBe(server.clock.now().toISOString());
    server.clock.advance(2.4 * DAY_MS);
    const reply = await server.request('POST', `/tasks/${task.id}/transition`, { token: memberToken, json: { event: 'COMPLETE', triggeredBy: member } });
    expect(reply.body.task).toMatchObject({ status: 'DONE', startedAt, completedAt: server.clock.now().toISOString(), actualDays: 2.5 });
    expect(reply.body.task.completedAt).toHaveLength(24);
  });

  it.each([
    ['a member on another member\'s task', 'lina', 'START', 'TODO', 403],
    ['a member approving a review of their own task', 'wanghao', 'APPROVE_REVIEW', 'REVIEW', 403],
    ['a lead starting any task', 'lead-design', 'START', 'TODO', 200],
    ['a lead of another group approving a review', 'lead-design', 'APPROVE_REVIEW', 'REVIEW', 200],
    ['the boss rejecting a review', 'boss', 'REJECT_REVIEW', 'REVIEW', 200],
  ] as const)('%s: %s', async (_, login, event, status, expected) => {
    const task = server.addTask({ status, taskType: 'TECH_BIZ', assigneeId: member, startedAt: status === 'TODO' ? null : server.clock.now().toISOString() });
    const reply = await server.request('POST', `/tasks/${task.id}/transition`, { token: server.tokenFor(login), json: { event } });
    expect(reply.status).toBe(expected);
    if (expected === 403) expect(server.stores.tasks.get(task.id)!.status).toBe(status);
  });

  it('refuses a triggeredBy that is not the signed-in user', async () => {
    const task = server.addTask({ assigneeId: member });
    const reply = await server.request('POST', `/tasks/${task.id}/transition`, {
      token: memberToken,
      json: { event: 'START', triggeredBy: server.user('boss').id },
    });
    expect(reply.status).toBe(403);
    expect(server.stores.tasks.get(task.id)!.status).toBe('TODO');
  });

  it.each([
    [{ event: 'FINISH' }, 400],
    [{ event: 7 }, 400],
    [{}, 400],
    [{ event: 'START', note: 12 }, 400],
  ])('refuses body %j', async (json, status) => {
    const task = server.addTask({ assigneeId: member });
    const reply = await server.request('POST', `/tasks/${task.id}/transition`, { token: memberToken, json });
    expect(reply.status).toBe(status);
    expect(server.stores.tasks.get(task.id)!.status).toBe('TODO');
  });

  it('answers 404 for an unknown task', async () => {
    const reply = await server.request('POST', '/tasks/PW-nope/transition', { token: memberToken, json: { event: 'START' } });
    expect(reply.status).toBe(404);
    expect(reply.body.error).toBe('task not found');
  });
});

describe('estimates', () => {
  it('goes from proposal to confirmed estimate, or back to no proposal when rejected', async () => {
    const accepted = server.addTask({ assigneeId: member, estimatedDays: 2, estimateConfirmed: true });
    const propose = await server.request('POST', `/tasks/${accepted.id}/estimate-propose`, {
      token: memberToken,
      json: { estimatedDays: 3.5, proposedBy: member },
    });
    expect(propose.status).toBe(200);
    expect(propose.body.task).toMatchObject({ estimatedDays: 2, estimatePending: 3.5, estimateConfirmed: false });

    const lead = server.tokenFor('lead-tech');
    const confirm = await server.request('POST', `/tasks/${accepted.id}/estimate-confirm`, {
      token: lead,
      json: { accept: true, confirmedBy: server.user('lead-tech').id },
    });
    expect(confirm.body.task).toMatchObject({ estimatedDays: 3.5, estimatePending: null, estimateConfirmed: true });

    const rejected = server.addTask({ assigneeId: member });
    await server.request('POST', `/tasks/${rejected.id}/estimate-propose`, { token: memberToken, json: { estimatedDays: 1 } });
    const reject = await server.request('POST', `/tasks/${rejected.id}/estimate-confirm`, { token: lead, json: { accept: false } });
    expect(reject.body.task).toMatchObject({ estimatedDays: null, estimatePending: null, estimateConfirmed: false });
  });

  it.each([0, 0.25, 30.5, 1.3, -1, '2', null])('refuses estimatedDays %j', async (estimatedDays) => {
    const task = server.addTask({ assigneeId: member });
    const reply = await server.request('POST', `/tasks/${task.id}/estimate-propose`, { token: memberToken, json: { estimatedDays } });
    expect(reply.status).toBe(400);
    expect(reply.body.error).toContain('estimatedDays');
    expect(server.stores.tasks.get(task.id)!.estimatePending).toBeNull();
  });

  it.each([0.5, 30])('accepts the bounds: %s days', async (estimatedDays) => {
    const task = server.addTask({ assigneeId: member });
    const reply = await server.request('POST', `/tasks/${task.id}/estimate-propose`, { token: memberToken, json: { estimatedDays } });
    expect(reply.status).toBe(200);
  });

  it.each([
    ['the assignee', 'wanghao', 403],
    ['another member', 'lina', 403],
    ['a lead of another group', 'lead-design', 403],
    ['the lead of the assignee\'s group', 'lead-tech', 200],
    ['the boss', 'boss', 200],
  ])('confirming is refused or allowed for %s', async (_, login, status) => {
    const task = server.addTask({ assigneeId: member, estimatePending: 2 });
    const reply = await server.request('POST', `/tasks/${task.id}/estimate-confirm`, { token: server.tokenFor(login), json: { accept: true } });
    expect(reply.status).toBe(status);
    expect(server.stores.tasks.get(task.id)!.estimatedDays).toBe(status === 200 ? 2 : null);
  });

  it('answers 409 when there is nothing to confirm, and 403 when a member proposes for another\'s task', async () => {
    const task = server.addTask({ assigneeId: member });
    const confirm = await server.request('POST', `/tasks/${task.id}/estimate-confirm`, { token: server.tokenFor('boss'), json: { accept: true } });
    expect(confirm.status).toBe(409);
    const propose = await server.request('POST', `/tasks/${task.id}/estimate-propose`, { token: server.tokenFor('lina'), json: { estimatedDays: 1 } });
    expect(propose.status).toBe(403);
  });
});
