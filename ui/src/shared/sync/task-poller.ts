// Keeps the task store current for one signed-in user: poll, wait the
// interval, poll again. One chain only: at most one poll in flight and one
// wait pending. A refresh cancels both and polls now, the chain going on
// from that poll's end; the answer of a poll that was cancelled or outrun is
// dropped, so an older list never overwrites a newer one and no task is
// announced twice. Each poll is bounded (60 s by default) so one hung request
// cannot stop polling for good.
import { ApiStatusError } from '../api/errors';
import type { Task } from '../api/records';
import type { NoticeKind, NoticeType } from '../stores/notice-queue';
import { greetMorning, remindEvening, type DailyMarkStore } from './daily-notices';
import { digestPoll } from './poll-digest';
import type { Timers } from './timers';

export const POLL_TIMEOUT_MS = 60000;
export const SESSION_EXPIRED_TEXT = '登录已失效，请在右键菜单中选择「切换用户」重新登录';

export interface TaskPollerDeps {
  userId: string;
  /** The user's tasks; fails on any failure, including the signal's abort. */
  fetchTasks(userId: string, signal: AbortSignal): Promise<Task[]>;
  tasks: { current(): readonly Task[]; set(tasks: Task[], overdueCount: number): void };
  push(text: string, type: NoticeType, kind?: NoticeKind): void;
  setAnim(anim: 'alert' | 'worried'): void;
  now(): Date;
  /** Read before every wait. */
  pollIntervalSeconds(): number;
  greetMark: DailyMarkStore;
  remindMark: DailyMarkStore;
  /** Subscribes to the page's refresh signal; returns the unsubscribe function. */
  onRefresh(listener: () => void): () => void;
  /** Called after every successful poll with the user's own tasks from its answer. */
  onPolled?(tasks: readonly Task[], at: Date): void;
  /** Called after every poll that failed (not one cancelled or outrun). */
  onPollFailed?(): void;
  timers: Timers;
  pollTimeoutMs?: number;
}

export interface TaskPoller {
  /** Cancels what is in flight or waiting and polls at once. */
  pollNow(): void;
  stop(): void;
}

class PollTimeoutError extends Error {
  constructor(ms: number) {
    super(`no answer within ${ms} ms`);
    this.name = 'PollTimeoutError';
  }
}

export function startTaskPoller(deps: TaskPollerDeps): TaskPoller {
  const timeoutMs = deps.pollTimeoutMs ?? POLL_TIMEOUT_MS;
  let stopped = false;
  let firstSuccess = true;
  let sequence = 0;
  let inFlight: AbortController | null = null;
  let wait: unknown = null;
  let refusedRun = false;

  const clearWait = () => {
    if (wait !== null) deps.timers.clearTimeout(wait);
    wait = null;
  };

  const scheduleNext = () => {
    clearWait();
    wait = deps.timers.setTimeout(() => {
      wait = null;
      void poll();
    }, deps.pollIntervalSeconds() * 1000);
  };

  const apply = (answer: readonly Task[]) => {
    const now = deps.now();
    const before = deps.tasks.current();
    const { tasks, overdue, fresh } = digestPoll(answer, deps.userId, before, now);
    if (!firstSuccess && before.length > 0 && fresh.length > 0) {
      for (const task of fresh) deps.push(`📋 新任务: ${task.title}`, 'info', 'urgent');
      deps.setAnim('alert');
    }
    if (overdue >= 2) deps.setAnim('worried');
    deps.tasks.set(tasks, overdue);
    const say = (text: string) => deps.push(text, 'info');
    if (firstSuccess) greetMorning(tasks, now, deps.greetMark, say);
    firstSuccess = false;
    remindEvening(tasks, now, deps.remindMark, say);
    refusedRun = false;
    deps.onPolled?.(tasks, now);
  };

  const fail = (error: unknown) => {
    console.warn('Poll failed:', error);
    deps.onPollFailed?.();
    if (error instanceof ApiStatusError && error.status === 401) {
      if (!refusedRun) deps.push(SESSION_EXPIRED_TEXT, 'warn');
      refusedRun = true;
    }
  };

  async function poll(): Promise<void> {
    clearWait();
    inFlight?.abort();
    const mine = ++sequence;
    const controller = new AbortController();
    inFlight = controller;
    const current = () => !stopped && mine === sequence;
    const bound = deps.timers.setTimeout(() => controller.abort(new PollTimeoutError(timeoutMs)), timeoutMs);
    try {
      const answer = await deps.fetchTasks(deps.userId, controller.signal);
      if (current()) apply(answer);
    } catch (error) {
      if (current()) fail(error);
    } finally {
      deps.timers.clearTimeout(bound);
      if (current()) {
        inFlight = null;
        scheduleNext();
      }
    }
  }

  const unlisten = deps.onRefresh(() => void poll());
  void poll();

  return {
    pollNow: () => {
      if (!stopped) void poll();
    },
    stop: () => {
      if (stopped) return;
      stopped = true;
      clearWait();
      inFlight?.abort();
      inFlight = null;
      unlisten();
    },
  };
}
