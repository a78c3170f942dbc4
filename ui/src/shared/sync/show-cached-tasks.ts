// At the start of a run the user's cached list stands in the task store until
// the first poll answers, marked as not yet synchronised.
import { useSyncStatus } from '../stores/sync-status-store';
import { useTaskStore } from '../stores/task-store';
import { countOverdue } from '../tasks/overdue';
import { pageTaskCache } from './task-cache';

export function showCachedTasks(userId: string): void {
  const cached = pageTaskCache.load(userId, Date.now());
  if (cached === null) return;
  useTaskStore.getState().setTasks(cached.tasks, countOverdue(cached.tasks, new Date()));
  useSyncStatus.getState().startedFromCache(cached.polledAt);
}
