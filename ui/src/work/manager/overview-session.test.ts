import { describe, expect, it, vi } from 'vitest';
import type { Feature, Task, User } from '../../shared/api/records';
import { createOverviewSession, type OverviewApi } from './overview-session';
import { deferred } from './test-deferred';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

const TASKS: Task[] = [
  { id: 'r1', title: 'review me', status: 'REVIEW', taskType: 'TECH_BIZ', priority: 'P1', assigneeId: 'u1' },
  { id: 'e1', title: 'estimate me', status: 'TODO', taskType: 'DESIGN', priority: 'P2', assigneeId: 'u1', estimatedDays: null, estimatePending: 2 },
];
const USERS: User[] = [{ id: 'u1', name: 'Ann', groupKey: 'dev', group: { showInWorkload: true } }];

/** A fake server whose list answers the test releases one by one. */
function fakeApi() {
  const features = deferred<Feature[]>();
  const tasks = deferred<Task[]>();
  const users = deferred<User[]>();
  const api = {
    listFeatures: vi.fn(() => features.promise),
    listAllTasks: vi.fn(() => tasks.promise),
    listUsers: vi.fn(() => users.promise),
    confirmEstimate: vi.fn(() => Promise.resolve({})),
    transitionTask: vi.fn(() => Promise.resolve({})),
  } satisfies OverviewApi;
  const answerAll = () => (features.resolve([{}, {}]), tasks.resolve(TASKS), users.resolve(USERS));
  return { api, features, tasks, users, answerAll };
}

describe('overview session', () => {
  it('sends the three requests at once and stays loading until every one has answered', async () => {
    const server = fakeApi();
    const session = createOverviewSession(server.api, vi.fn());
    session.load();
    expect([server.api.listFeatures, server.api.listAllTasks, server.api.listUsers].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
    server.tasks.resolve(TASKS);
    server.users.resolve(USERS);
    await settle();
    expect(session.store.getState()).toMatchObject({ loading: true, tasks: [] });
    server.features.resolve([{}, {}]);
    await settle();
    expect(session.store.getState()).toMatchObject({ loading: false, tasks: TASKS, featureCount: 2, loadError: null });
    expect(session.store.getState().users.get('u1')?.name).toBe('Ann');
  });

  it.each(['features', 'tasks', 'users'] as const)('shows empty data and the message when only the %s load fails', async (failing) => {
    const server = fakeApi();
    const session = createOverviewSession(server.api, vi.fn());
    session.load();
    server[failing].reject(new Error('API 500: boom'));
    server.answerAll();
    await settle();
    expect(session.store.getState()).toMatchObject({ loading: false, tasks: [], featureCount: 0, loadError: 'API 500: boom' });
    expect(session.store.getState().users.size).toBe(0);
  });

  it('drops answers that arrive after the showing ended', async () => {
    const server = fakeApi();
    const session = createOverviewSession(server.api, vi.fn());
    session.load();
    session.end();
    server.answerAll();
    await settle();
    expect(session.store.getState()).toMatchObject({ loading: true, tasks: [] });
  });

  it('a retry after a failure sends the three requests again', async () => {
    const first = fakeApi();
    const session = createOverviewSession(first.api, vi.fn());
    session.load();
    first.tasks.reject(new Error('API 502: bad gateway'));
    await settle();
    expect(session.store.getState().loadError).toBe('API 502: bad gateway');
    session.load();
    expect(session.store.getState()).toMatchObject({ loading: true, loadError: null });
    expect(first.api.listAllTasks).toHaveBeenCalledTimes(2);
  });

  describe('approvals', () => {
    async function loaded() {
      const server = fakeApi();
      const warn = vi.fn();
      const session = createOverviewSession(server.api, warn);
      session.load();
      server.answerAll();
      await settle();
      return { server, session, warn };
    }

    it('sends one request per press while the first runs, and patches the list on success', async () => {
      const { server, session } = await loaded();
      const answer = deferred<unknown>();
      server.api.transitionTask.mockReturnValueOnce(answer.promise as never);
      const sent = session.decideReview('r1', 'APPROVE_REVIEW', 'boss1');
      await session.decideReview('r1', 'APPROVE_REVIEW', 'boss1');
      expect(session.store.getState().busy.has('r1')).toBe(true);
      answer.resolve({});
      await sent;
      expect(server.api.transitionTask.mock.calls).toEqual([['r1', { event: 'APPROVE_REVIEW', triggeredBy: 'boss1' }]]);
      expect(session.store.getState().tasks.find((t) => t.id === 'r1')?.status).toBe('DONE');
      expect(session.store.getState().busy.size).toBe(0);
      expect(server.api.listAllTasks).toHaveBeenCalledTimes(1);
    });

    it.each([true, false])('confirms an estimate with accept %s and the manager id', async (accept) => {
      const { server, session } = await loaded();
      await session.decideEstimate('e1', accept, 'lead1');
      expect(server.api.confirmEstimate.mock.calls).toEqual([['e1', { accept, confirmedBy: 'lead1' }]]);
      expect(session.store.getState().tasks.find((t) => t.id === 'e1')).toMatchObject({
        estimatePending: null,
        estimatedDays: accept ? 2 : null,
      });
    });

    it('a failed approval leaves the list as it was and says why', async () => {
      const { server, session, warn } = await loaded();
      server.api.confirmEstimate.mockRejectedValueOnce(new Error('API 403: 无权限'));
      await session.decideEstimate('e1', true, 'lead1');
      expect(session.store.getState().tasks).toEqual(TASKS);
      expect(session.store.getState().busy.size).toBe(0);
      expect(warn).toHaveBeenCalledWith('✗ 操作失败: API 403: 无权限');
    });
  });
});
