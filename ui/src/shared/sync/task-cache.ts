// The signed-in user's open tasks as last polled, kept in local storage so
// the list survives a server outage and a restart. The record names its user
// and is read back only for that user; the poll's time sits beside it under
// its own key, so an unchanged list is not rewritten on every poll. A list
// too large for its share of the origin's quota, or a refused write, leaves no
// cache at all rather than an old one that looks current.
import type { Task } from '../api/records';
import { pageStorage, type KeyValueStorage } from '../storage/local-storage';
import { taskCacheKey, taskCacheTimeKey } from '../storage/settings';

/** The chat and the notice history share the origin's quota with this list. */
export const MAX_CACHE_CHARS = 500_000;

export interface CachedTasks {
  tasks: Task[];
  /** When the poll that wrote the list ended (Unix ms), or null when unknown. */
  polledAt: number | null;
}

export interface TaskCache {
  /** Keeps a successful poll's tasks (the user's own, as received); DONE ones are left out. */
  save(userId: string, tasks: readonly Task[], polledAt: number): void;
  /** The user's cached open tasks, or null when there is no usable record. */
  load(userId: string, now: number): CachedTasks | null;
  /** Removes both keys of the user. */
  forget(userId: string): void;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function readTime(text: string | null, now: number): number | null {
  if (text === null || !/^\d{1,16}$/.test(text)) return null;
  const at = Number(text);
  return at <= now ? at : null;
}

export function createTaskCache(storage: KeyValueStorage, log: (message: string, error?: unknown) => void = console.warn): TaskCache {
  let failureLogged = false;

  const forget = (userId: string) => {
    storage.removeItem(taskCacheKey(userId));
    storage.removeItem(taskCacheTimeKey(userId));
  };

  const giveUp = (userId: string, message: string, error?: unknown) => {
    forget(userId);
    if (failureLogged) return;
    failureLogged = true;
    log(message, error);
  };

  return {
    save(userId, tasks, polledAt) {
      const text = JSON.stringify({ userId, tasks: tasks.filter((task) => task.status !== 'DONE') });
      if (text.length > MAX_CACHE_CHARS) {
        giveUp(userId, `task list not cached: ${text.length} characters is over ${MAX_CACHE_CHARS}`);
        return;
      }
      try {
        if (storage.getItem(taskCacheKey(userId)) !== text) storage.setItem(taskCacheKey(userId), text);
        storage.setItem(taskCacheTimeKey(userId), String(polledAt));
      } catch (error) {
        giveUp(userId, 'task list not cached:', error);
      }
    },

    load(userId, now) {
      const text = storage.getItem(taskCacheKey(userId));
      if (text === null) return null;
      let record: unknown;
      try {
        record = JSON.parse(text);
      } catch {
        return null;
      }
      if (!isRecord(record) || record.userId !== userId || !Array.isArray(record.tasks)) return null;
      const tasks = record.tasks.filter(
        (task): task is Task =>
          isRecord(task) && typeof task.id === 'string' && task.assigneeId === userId && task.status !== 'DONE',
      );
      return { tasks, polledAt: readTime(storage.getItem(taskCacheTimeKey(userId)), now) };
    },

    forget,
  };
}

export const pageTaskCache = createTaskCache(pageStorage);
