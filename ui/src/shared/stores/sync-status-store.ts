// How current the task list is, beside the task store: `syncing` while the
// first poll of a run is out on a list read from the offline cache, `fresh`
// after a successful poll, `stale` after a failed one until the next success.
// `idle` before a run has anything to say (no cached list, no poll yet).
import { create } from 'zustand';

export type SyncState = 'idle' | 'syncing' | 'fresh' | 'stale';

export interface SyncStatus {
  state: SyncState;
  /** When the list shown was last polled successfully (Unix ms), if known. */
  lastSuccessAt: number | null;
  startedFromCache(polledAt: number | null): void;
  succeeded(at: number): void;
  failed(): void;
  reset(): void;
}

export const createSyncStatusStore = () =>
  create<SyncStatus>()((set) => ({
    state: 'idle',
    lastSuccessAt: null,
    startedFromCache: (polledAt) => set({ state: 'syncing', lastSuccessAt: polledAt }),
    succeeded: (at) => set({ state: 'fresh', lastSuccessAt: at }),
    failed: () => set({ state: 'stale' }),
    reset: () => set({ state: 'idle', lastSuccessAt: null }),
  }));

export const useSyncStatus = createSyncStatusStore();
