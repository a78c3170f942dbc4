import { describe, expect, it } from 'vitest';
import { createConfirmBubbleStore, type ConfirmRequest } from './confirm-bubble-store';

const question = (taskId: string): ConfirmRequest => ({
  id: `assign-${taskId}`,
  text: `start ${taskId}?`,
  pendingAction: { toolName: 'update_task_status', args: { taskId, newStatus: 'DOING' } },
});

describe('confirm-bubble store', () => {
  it('leaves the bubble on show alone when the same question is asked again', () => {
    const store = createConfirmBubbleStore();
    store.getState().show(question('t1'));
    store.getState().patch({ state: 'executing' });
    store.getState().show({ ...question('t1'), text: 'changed' });
    expect(store.getState().bubble).toMatchObject({ id: 'assign-t1', text: 'start t1?', state: 'executing' });
  });

  it.each(['pending', 'executing', 'done', 'failed'] as const)(
    'replaces a bubble in state %s by another question in pending',
    (state) => {
      const store = createConfirmBubbleStore();
      store.getState().show(question('t1'));
      store.getState().patch({ state, error: state === 'failed' ? 'boom' : undefined });
      store.getState().show(question('t2'));
      expect(store.getState().bubble).toEqual({ ...question('t2'), state: 'pending' });
    },
  );

  it('patches only a bubble on show and dismisses it', () => {
    const store = createConfirmBubbleStore();
    store.getState().patch({ state: 'failed', error: 'x' });
    expect(store.getState().bubble).toBeNull();
    store.getState().show(question('t1'));
    store.getState().patch({ state: 'failed', error: 'x' });
    expect(store.getState().bubble).toMatchObject({ state: 'failed', error: 'x', text: 'start t1?' });
    store.getState().dismiss();
    expect(store.getState().bubble).toBeNull();
  });
});
