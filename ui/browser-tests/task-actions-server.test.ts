// The my-tasks panel's actions against the reference server on loopback, in
// Node: every answer the workflow gives and what each leaves behind. (Here
// rather than beside the code, since page sources may not reach the server's.)
import '../bench/define-server-addresses';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { createApiClient } from '../src/shared/api/client';
import { createEndpoints, type Endpoints } from '../src/shared/api/endpoints';
import type { Task } from '../src/shared/api/records';
import { createTaskStore } from '../src/shared/stores/task-store';
import { createTaskActions, type TaskActionDeps } from '../src/work/tasks/task-actions';

describe('task actions against the reference server', () => {
  let server: ServerProcess;
  let userId: string;
  let api: Endpoints;
  let refusedApi: Endpoints;
  let log: string[];
  let store: ReturnType<typeof createTaskStore>;

  beforeAll(async () => {
    server = await startServerProcess();
    const { userId: id, token } = await server.token('wanghao');
    userId = id;
    api = createEndpoints(createApiClient({ baseUrl: () => server.api, token: async () => token }));
    refusedApi = createEndpoints(createApiClient({ baseUrl: () => server.api, token: async () => 'not-a-token' }));
  }, 60_000);
  afterAll(() => server?.stop());

  beforeEach(async () => {
    log = [];
    store = createTaskStore();
    store.getState().setTasks(await api.listMyTasks(userId), 1);
  });

  function actionsWith(overrides: Partial<TaskActionDeps> = {}) {
    const deps: TaskActionDeps = {
      api,
      userId: () => userId,
      notify: (text, type) => log.push(`${type} ${text}`),
      animate: (anim) => log.push(`anim ${anim}`),
      refreshTasks: () => log.push('refresh'),
      tasks: () => store.getState().tasks,
      overdueCount: () => store.getState().overdueCount,
      setTasks: (tasks, overdue) => store.getState().setTasks(tasks, overdue),
      openWebConsole: vi.fn(async () => {}),
      ...overrides,
    };
    return { deps, actions: createTaskActions(deps) };
  }

  const firstWhere = (test: (task: Task) => boolean) => {
    const found = store.getState().tasks.find(test);
    if (!found) throw new Error('no such demo task');
    return found;
  };
  const onServer = async (taskId: string) => (await api.listMyTasks(userId)).find((task) => task.id === taskId)!;

  it('a transition posts the exact body, then notices, cheers and asks for a poll, the store untouched', async () => {
    const todo = firstWhere((task) => task.status === 'TODO');
    const transitionTask = vi.fn(api.transitionTask);
    const { actions } = actionsWith({ api: { ...api, transitionTask } });
    const before = store.getState().tasks;

    await actions.transition(todo, 'START');

    expect(transitionTask.mock.calls).toEqual([[todo.id, { event: 'START', triggeredBy: userId, note: 'via desktop pet' }]]);
    expect((await onServer(todo.id)).status).toBe('DOING');
    expect(log).toEqual([`success ✓ ${todo.title} 状态已更新`, 'anim happy', 'refresh']);
    expect(store.getState().tasks).toBe(before);

    // A second press is sent too; the server judges it.
    await actions.transition(todo, 'START');
    expect(transitionTask).toHaveBeenCalledTimes(2);
    expect(log.at(-1)).toMatch(/^warn ✗ 操作失败: API 409: /);
  });

  it.each([
    ['the workflow refuses', () => api, 'UNBLOCK', /^warn ✗ 操作失败: API 409: \{"error":".+"\}$/],
    ['the token is refused', () => refusedApi, 'COMPLETE', /^warn ✗ 操作失败: API 401: /],
  ] as const)('%s: a warning with the message, nothing else', async (_name, pickApi, event, notice) => {
    const doing = firstWhere((task) => task.status === 'DOING');
    const { actions } = actionsWith({ api: pickApi() });
    const before = store.getState();
    await actions.transition(doing, event);
    expect(log).toHaveLength(1);
    expect(log[0]).toMatch(notice);
    expect(store.getState()).toBe(before);
  });

  it('a proposal is sent, cheered, and written into the store as it is when the answer comes', async () => {
    const open = firstWhere((task) => task.status !== 'DONE' && task.estimatedDays == null && task.estimatePending == null);
    const polled = [...store.getState().tasks].reverse();
    const proposeEstimate = vi.fn(async (...args: Parameters<Endpoints['proposeEstimate']>) => {
      const answer = await api.proposeEstimate(...args);
      store.getState().setTasks(polled, 3); // a poll lands while the proposal is out
      return answer;
    });
    const { actions } = actionsWith({ api: { ...api, proposeEstimate } });

    await actions.proposeEstimate(open, 2.5);

    expect(proposeEstimate.mock.calls).toEqual([[open.id, { estimatedDays: 2.5, proposedBy: userId }]]);
    expect((await onServer(open.id)).estimatePending).toBe(2.5);
    expect(log).toEqual([`success ${open.title} 已提交估时 2.5 天，等待主管审核`, 'anim happy']);
    const { tasks, overdueCount } = store.getState();
    expect(overdueCount).toBe(3);
    expect(tasks.map((task) => task.id)).toEqual(polled.map((task) => task.id));
    expect(tasks.find((task) => task.id === open.id)).toMatchObject({ estimatePending: 2.5, estimateConfirmed: false });
    expect(tasks.filter((task) => task !== polled[tasks.indexOf(task)])).toHaveLength(1);
  });

  it('a refused proposal warns with the message and leaves the store', async () => {
    const done = (await api.listMyTasks(userId)).find((task) => task.status === 'DONE')!;
    const { actions } = actionsWith();
    const before = store.getState();
    await actions.proposeEstimate(done, 1);
    expect(log).toEqual([expect.stringMatching(/^warn 提交失败: API 409: /)]);
    expect(store.getState()).toBe(before);
  });

  it('nothing is sent while nobody is signed in', async () => {
    const transitionTask = vi.fn(api.transitionTask);
    const proposeEstimate = vi.fn(api.proposeEstimate);
    const { actions } = actionsWith({ api: { transitionTask, proposeEstimate }, userId: () => null });
    await actions.transition({ id: 'x', title: 'x' }, 'START');
    await actions.proposeEstimate({ id: 'x', title: 'x' }, 1);
    expect([transitionTask.mock.calls, proposeEstimate.mock.calls, log]).toEqual([[], [], []]);
  });

  it('the audit link opens the console at the task, and a failure is ignored', async () => {
    const openWebConsole = vi.fn(async () => Promise.reject(new Error('no browser')));
    const { actions } = actionsWith({ openWebConsole });
    actions.openAudit('PW-1001');
    await Promise.resolve();
    expect(openWebConsole).toHaveBeenCalledWith([['openTaskAudit', 'PW-1001']]);
  });
});
