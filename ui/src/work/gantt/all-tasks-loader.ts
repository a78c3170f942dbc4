// The every-task list behind the chart's "全部" filter, for one showing of
// the view: loaded when first asked for, kept after a success, asked again
// after a failure, and never more than one request at a time.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { Task } from '../../shared/api/records';

export interface AllTasksState {
  tasks: Task[];
  loading: boolean;
  loaded: boolean;
  /** The message of the last failed load. */
  error: string | null;
}

export interface AllTasksLoader {
  store: StoreApi<AllTasksState>;
  /** Starts a load unless the list is loaded or a load is running. */
  request(): void;
  /** Ends the showing: a later answer changes nothing. */
  end(): void;
}

export function createAllTasksLoader(listAllTasks: () => Promise<Task[]>): AllTasksLoader {
  const store = createStore<AllTasksState>()(() => ({ tasks: [], loading: false, loaded: false, error: null }));
  let ended = false;
  return {
    store,
    request() {
      const { loading, loaded } = store.getState();
      if (loading || loaded || ended) return;
      store.setState({ loading: true, error: null });
      listAllTasks().then(
        (tasks) => void (ended || store.setState({ tasks, loading: false, loaded: true })),
        (error: unknown) =>
          void (ended || store.setState({ tasks: [], loading: false, error: error instanceof Error ? error.message : String(error) })),
      );
    },
    end: () => void (ended = true),
  };
}
