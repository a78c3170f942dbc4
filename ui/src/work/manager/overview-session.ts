// One showing of the manager overview: the three lists loaded together, the
// approvals sent from it and the local patches they make. Answers that arrive
// after the showing ended, or after a newer load started, are dropped.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { Endpoints } from '../../shared/api/endpoints';
import type { Task, User } from '../../shared/api/records';
import { afterEstimateDecision, afterReviewDecision, usersById, type ReviewDecision } from './overview-model';

export type OverviewApi = Pick<Endpoints, 'listAllTasks' | 'listFeatures' | 'listUsers' | 'confirmEstimate' | 'transitionTask'>;

export interface OverviewState {
  loading: boolean;
  tasks: Task[];
  users: ReadonlyMap<string, User>;
  featureCount: number;
  /** The message of the last failed load; the data then stays empty. */
  loadError: string | null;
  /** Tasks whose approval is being sent. */
  busy: ReadonlySet<string>;
}

export interface OverviewSession {
  store: StoreApi<OverviewState>;
  load(): void;
  decideEstimate(taskId: string, accept: boolean, managerId: string): Promise<void>;
  decideReview(taskId: string, event: ReviewDecision, managerId: string): Promise<void>;
  /** Ends the showing: later answers change nothing. */
  end(): void;
}

const EMPTY = { tasks: [], users: new Map<string, User>(), featureCount: 0 };
const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function createOverviewSession(api: OverviewApi, warn: (text: string) => void): OverviewSession {
  const store = createStore<OverviewState>()(() => ({ loading: true, ...EMPTY, loadError: null, busy: new Set() }));
  let generation = 0;
  let ended = false;

  function load(): void {
    const current = ++generation;
    const isCurrent = () => !ended && current === generation;
    store.setState({ loading: true, loadError: null });
    Promise.all([api.listFeatures(), api.listAllTasks(), api.listUsers()]).then(
      ([features, tasks, users]) => {
        if (isCurrent()) store.setState({ loading: false, tasks, users: usersById(users), featureCount: features.length });
      },
      (error: unknown) => {
        if (isCurrent()) store.setState({ loading: false, ...EMPTY, loadError: messageOf(error) });
      },
    );
  }

  async function decide(taskId: string, send: () => Promise<unknown>, patch: (tasks: Task[]) => Task[]): Promise<void> {
    if (store.getState().busy.has(taskId)) return;
    const setBusy = (on: boolean) => {
      const busy = new Set(store.getState().busy);
      if (on) busy.add(taskId);
      else busy.delete(taskId);
      store.setState({ busy });
    };
    setBusy(true);
    try {
      await send();
      if (!ended) store.setState({ tasks: patch(store.getState().tasks) });
    } catch (error) {
      warn(`✗ 操作失败: ${messageOf(error)}`);
    } finally {
      setBusy(false);
    }
  }

  return {
    store,
    load,
    decideEstimate: (taskId, accept, managerId) =>
      decide(
        taskId,
        () => api.confirmEstimate(taskId, { accept, confirmedBy: managerId }),
        (tasks) => afterEstimateDecision(tasks, taskId, accept),
      ),
    decideReview: (taskId, event, managerId) =>
      decide(
        taskId,
        () => api.transitionTask(taskId, { event, triggeredBy: managerId }),
        (tasks) => afterReviewDecision(tasks, taskId, event),
      ),
    end: () => void (ended = true),
  };
}
