// The confirm-action bubble's buttons. The primary one sends the prepared
// action to the project server once per press that counts; the answer and
// the timer that removes a finished bubble act only on the very showing of
// the question they belong to: an answer arriving after the question was
// replaced, or closed and asked anew, is dropped.
import type { ConfirmBubble, ConfirmBubbleStoreState } from '../confirm-bubble-store';
import { createOneTimer, realTimers, type Timers } from '../timers';
import { UNKNOWN_ERROR } from './confirm-view-model';

export const DONE_VISIBLE_MS = 1500;
export const CONFIRM_ACTION_PATH = '/pet/confirm-action';

type StoreView = Pick<ConfirmBubbleStoreState, 'bubble' | 'patch' | 'dismiss'>;

export interface ConfirmActionDependencies {
  store: {
    getState(): StoreView;
    subscribe(listener: (state: StoreView, previous: StoreView) => void): () => void;
  };
  /** The signed-in user's id, or null when nobody is signed in. */
  userId(): string | null;
  post(path: string, body: unknown): Promise<unknown>;
  refreshTasks(): void;
  timers?: Timers;
}

export interface ConfirmAction {
  confirm(): void;
  cancel(): void;
  stop(): void;
}

const isShowingOf = (bubble: ConfirmBubble | null, previous: ConfirmBubble | null) =>
  bubble !== null && (previous === null || previous.id !== bubble.id);

/** The server's refusal text, or UNKNOWN_ERROR when the answer carries none. */
function refusal(answer: unknown): string {
  const error = typeof answer === 'object' && answer !== null ? (answer as { error?: unknown }).error : undefined;
  return typeof error === 'string' && error !== '' ? error : UNKNOWN_ERROR;
}

const succeeded = (answer: unknown) => typeof answer === 'object' && answer !== null && (answer as { ok?: unknown }).ok === true;

const failureMessage = (error: unknown) => (error instanceof Error ? error.message : String(error)) || UNKNOWN_ERROR;

export function createConfirmAction(deps: ConfirmActionDependencies): ConfirmAction {
  const doneTimer = createOneTimer(deps.timers ?? realTimers);
  let showing = 0;

  const unsubscribe = deps.store.subscribe((state, previous) => {
    if (state.bubble === null || isShowingOf(state.bubble, previous.bubble)) {
      showing++;
      doneTimer.cancel();
    }
  });

  /** Patches the bubble if it is still the showing `mine`; says whether it did. */
  const settle = (mine: number, fields: Partial<ConfirmBubble>): boolean => {
    if (mine !== showing || deps.store.getState().bubble === null) return false;
    deps.store.getState().patch(fields);
    return true;
  };

  const finish = async (mine: number, bubble: ConfirmBubble, userId: string) => {
    let answer: unknown;
    try {
      answer = await deps.post(CONFIRM_ACTION_PATH, { userId, pendingAction: bubble.pendingAction });
    } catch (error) {
      settle(mine, { state: 'failed', error: failureMessage(error) });
      return;
    }
    if (!succeeded(answer)) {
      settle(mine, { state: 'failed', error: refusal(answer) });
      return;
    }
    if (!settle(mine, { state: 'done' })) return;
    if (bubble.refreshTasksOnDone !== false) deps.refreshTasks();
    doneTimer.start(DONE_VISIBLE_MS, () => {
      if (mine === showing) deps.store.getState().dismiss();
    });
  };

  return {
    confirm() {
      const { bubble, patch } = deps.store.getState();
      const userId = deps.userId();
      if (bubble === null || userId === null || bubble.state === 'executing' || bubble.state === 'done') return;
      patch({ state: 'executing', error: undefined });
      void finish(showing, bubble, userId);
    },
    cancel() {
      deps.store.getState().dismiss();
    },
    stop() {
      unsubscribe();
      doneTimer.cancel();
    },
  };
}
