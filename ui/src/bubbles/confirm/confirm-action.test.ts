import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createConfirmBubbleStore, type ConfirmRequest } from '../confirm-bubble-store';
import { fakeTimers } from '../test-timers';
import { createConfirmAction, type ConfirmAction } from './confirm-action';

const question = (id = 'assign-PW-1', extra: Partial<ConfirmRequest> = {}): ConfirmRequest => ({
  id,
  text: '新任务「整理周报」，现在开工吗？',
  pendingAction: { toolName: 'update_task_status', args: { taskId: 'PW-1', newStatus: 'DOING' } },
  ...extra,
});

/** A server client whose answers the test gives, one request at a time. */
function fakeClient() {
  const requests: { path: string; body: unknown; answer(value: unknown): Promise<void>; fail(error: Error): Promise<void> }[] = [];
  const post = (path: string, body: unknown) =>
    new Promise<unknown>((resolve, reject) => {
      const settle = async (run: () => void) => {
        run();
        await vi.advanceTimersByTimeAsync(0);
      };
      requests.push({ path, body, answer: (value) => settle(() => resolve(value)), fail: (error) => settle(() => reject(error)) });
    });
  return { requests, post };
}

let action: ConfirmAction | undefined;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  action?.stop();
  vi.useRealTimers();
});

function setup(userId: string | null = 'u-1') {
  const store = createConfirmBubbleStore();
  const client = fakeClient();
  const refreshes = vi.fn();
  action = createConfirmAction({ store, userId: () => userId, post: client.post, refreshTasks: refreshes, timers: fakeTimers });
  return { store, client, refreshes, action, bubble: () => store.getState().bubble };
}

describe('confirm-action bubble buttons', () => {
  it('sends one request for a double press, marked executing before it leaves, with the action unchanged', () => {
    const t = setup();
    t.store.getState().show(question());
    t.store.getState().patch({ state: 'failed', error: 'earlier' });
    t.action.confirm();
    t.action.confirm();
    expect(t.client.requests.map(({ path, body }) => ({ path, body }))).toEqual([
      { path: '/pet/confirm-action', body: { userId: 'u-1', pendingAction: question().pendingAction } },
    ]);
    expect(t.bubble()).toMatchObject({ state: 'executing', error: undefined });
  });

  it.each([
    ['nobody is signed in', null, 'pending'],
    ['the bubble is done', 'u-1', 'done'],
  ] as const)('does nothing while %s', (_, userId, state) => {
    const t = setup(userId);
    t.store.getState().show(question());
    t.store.getState().patch({ state });
    t.action.confirm();
    expect(t.client.requests).toHaveLength(0);
    expect(t.bubble()?.state).toBe(state);
  });

  it.each([
    ['ok true', { ok: true }, { state: 'done' }],
    ['ok false with the server error', { ok: false, error: '找不到任务 PW-0' }, { state: 'failed', error: '找不到任务 PW-0' }],
    ['ok false without error', { ok: false }, { state: 'failed', error: '未知错误' }],
    ['an answer without ok', { result: 1 }, { state: 'failed', error: '未知错误' }],
    ['ok that is not exactly true', { ok: 'true' }, { state: 'failed', error: '未知错误' }],
    ['an answer that is not an object', 'ok', { state: 'failed', error: '未知错误' }],
    ['a null answer', null, { state: 'failed', error: '未知错误' }],
    ['an error that is not text', { ok: false, error: { code: 1 } }, { state: 'failed', error: '未知错误' }],
  ])('settles on %s', async (_, answer, expected) => {
    const t = setup();
    t.store.getState().show(question());
    t.action.confirm();
    await t.client.requests[0].answer(answer);
    expect(t.bubble()).toMatchObject(expected);
  });

  it('shows the request failure message and retries on the primary button', async () => {
    const t = setup();
    t.store.getState().show(question());
    t.action.confirm();
    await t.client.requests[0].fail(new Error('无法连接服务器'));
    expect(t.bubble()).toMatchObject({ state: 'failed', error: '无法连接服务器' });
    t.action.confirm();
    expect(t.bubble()).toMatchObject({ state: 'executing', error: undefined });
    await t.client.requests[1].answer({ ok: true });
    expect(t.bubble()?.state).toBe('done');
  });

  it.each([
    [undefined, 1],
    [true, 1],
    [false, 0],
  ])('after success with refreshTasksOnDone %s asks for %i refresh and goes after 1500 ms', async (refreshTasksOnDone, refreshes) => {
    const t = setup();
    t.store.getState().show(question('assign-PW-1', { refreshTasksOnDone }));
    t.action.confirm();
    await t.client.requests[0].answer({ ok: true });
    expect(t.refreshes).toHaveBeenCalledTimes(refreshes);
    vi.advanceTimersByTime(1499);
    expect(t.bubble()?.state).toBe('done');
    vi.advanceTimersByTime(1);
    expect(t.bubble()).toBeNull();
  });

  it('dismisses on the secondary button without a request', () => {
    const t = setup();
    t.store.getState().show(question());
    t.action.cancel();
    expect(t.bubble()).toBeNull();
    expect(t.client.requests).toHaveLength(0);
  });

  it.each([
    ['another question replaced it', (t: ReturnType<typeof setup>) => t.store.getState().show(question('assign-PW-2'))],
    ['it was closed and the same question asked anew', (t: ReturnType<typeof setup>) => (t.store.getState().dismiss(), t.store.getState().show(question()))],
  ])('drops a late answer when %s', async (_, replace) => {
    const t = setup();
    t.store.getState().show(question());
    t.action.confirm();
    replace(t);
    await t.client.requests[0].answer({ ok: true });
    vi.advanceTimersByTime(5000);
    expect(t.bubble()?.state).toBe('pending');
    expect(t.refreshes).not.toHaveBeenCalled();
  });

  it('keeps a question that replaced a finished one past the removal time', async () => {
    const t = setup();
    t.store.getState().show(question());
    t.action.confirm();
    await t.client.requests[0].answer({ ok: true });
    vi.advanceTimersByTime(1000);
    t.store.getState().show(question('assign-PW-2'));
    vi.advanceTimersByTime(5000);
    expect(t.bubble()).toMatchObject({ id: 'assign-PW-2', state: 'pending' });
  });
});
