// @vitest-environment node
// The confirm-action bubble's buttons against the reference project server.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { createApiClient } from '../../shared/api/client';
import type { ListResponse, Task } from '../../shared/api/records';
import { startReferenceServer, type ReferenceServer } from '../../shared/api/reference-server';
import { createConfirmBubbleStore } from '../confirm-bubble-store';
import { createConfirmAction } from './confirm-action';
import { confirmViewModel } from './confirm-view-model';

let server: ReferenceServer;
let userId: string;
let client: ReturnType<typeof createApiClient>;

beforeAll(async () => {
  server = await startReferenceServer();
  const issued = await server.tokenFor('liuyang') // a member with only to-dos;
  userId = issued.userId;
  client = createApiClient({ baseUrl: () => server.apiUrl, token: async () => issued.token, timeoutMs: 2000 });
}, 60_000);
afterAll(() => server?.close());

async function myTasks(): Promise<Task[]> {
  const list = await client.fetchApi<ListResponse<Task>>(`/tasks?pageSize=5000&assigneeId=${userId}&excludeArchived=true`);
  return list.data ?? [];
}

function setup(refreshTasksOnDone?: boolean) {
  const store = createConfirmBubbleStore();
  const refreshes = vi.fn();
  const action = createConfirmAction({ store, userId: () => userId, post: client.postApi, refreshTasks: refreshes });
  const settled = () => vi.waitFor(() => expect(['done', 'failed']).toContain(store.getState().bubble?.state), { timeout: 10_000 });
  const ask = (toolName: string, args: Record<string, unknown>) =>
    store.getState().show({ id: `q-${toolName}-${JSON.stringify(args)}`, text: '开工吗？', pendingAction: { toolName, args }, refreshTasksOnDone });
  return { store, refreshes, action, settled, ask };
}

// Starting the server takes a few seconds on a busy machine.
describe('confirm-action bubble against the reference server', { timeout: 30_000 }, () => {
  it.each([
    [undefined, 1],
    [false, 0],
  ])('starts a TODO task (refreshTasksOnDone %s → %i refresh)', async (refreshTasksOnDone, refreshes) => {
    const task = (await myTasks()).find((t) => t.status === 'TODO')!;
    const t = setup(refreshTasksOnDone);
    t.ask('update_task_status', { taskId: task.id, newStatus: 'DOING' });
    t.action.confirm();
    await t.settled();
    expect(t.store.getState().bubble?.state).toBe('done');
    expect((await myTasks()).find((t) => t.id === task.id)?.status).toBe('DOING');
    expect(t.refreshes).toHaveBeenCalledTimes(refreshes);
    t.action.stop();
  });

  it('shows the server error for an unknown tool', async () => {
    const t = setup();
    t.ask('delete_everything', {});
    t.action.confirm();
    await t.settled();
    expect(confirmViewModel(t.store.getState().bubble!).text).toBe('❌ 操作失败：未知操作: delete_everything');
    t.action.stop();
  });

  it('shows the client failure while the server is down, and a retry succeeds once it is back', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const task = (await myTasks()).find((t) => t.status === 'TODO')!;
    const t = setup();
    t.ask('update_task_status', { taskId: task.id, newStatus: 'DOING' });
    await server.stop();
    try {
      t.action.confirm();
      await t.settled();
      expect(t.store.getState().bubble).toMatchObject({ state: 'failed', error: '无法连接服务器' });
    } finally {
      await server.start();
    }
    t.action.confirm();
    await t.settled();
    expect(t.store.getState().bubble?.state).toBe('done');
    t.action.stop();
  });
});
