// The timed and watching jobs the shell starts with the page. Each is its own
// function with its clock, timers and requests passed in, and returns what
// stops it. Failed requests are silent: these run in the background.
import type { User } from '../shared/api/records';
import type { NoticeType } from '../shared/stores/notice-queue';
import type { Timers } from './press-recogniser';

interface Watchable<T> {
  getState(): T;
  subscribe(listener: (state: T, previous: T) => void): () => void;
}

type UserSource = Watchable<{ user: User | null }>;
type Stop = () => void;

const ignore = () => {};

/** Moves the window to the chosen monitor, when one was chosen; then the click area is reported again. */
export async function restoreMonitor(deps: {
  monitorId(): number | null;
  setPetToMonitor(index: number): Promise<unknown>;
  afterRestore(): void;
}): Promise<void> {
  const index = deps.monitorId();
  if (index === null) return;
  await deps.setPetToMonitor(index).catch(ignore);
  deps.afterRestore();
}

/**
 * Drops a saved user whose token is gone, and completes a user without a
 * level from the server. Runs at start and whenever the id or level changes.
 */
export function watchUserCheck(deps: {
  users: Watchable<{ user: User | null; setUser(user: User | null): void; clear(): void }>;
  hasToken(): Promise<boolean>;
  fetchUser(id: string): Promise<unknown>;
}): Stop {
  const check = async () => {
    const user = deps.users.getState().user;
    if (!user) return;
    try {
      if (!(await deps.hasToken())) return deps.users.getState().clear();
      if (user.levelKey) return;
      const answer = await deps.fetchUser(user.id);
      if (typeof answer === 'object' && answer !== null && typeof (answer as User).id === 'string') {
        deps.users.getState().setUser(answer as User);
      }
    } catch {
      // Background request: the saved user stays.
    }
  };
  void check();
  return deps.users.subscribe((state, previous) => {
    if (state.user?.id !== previous.user?.id || state.user?.levelKey !== previous.user?.levelKey) void check();
  });
}

export const UPDATE_CHECK_DELAY_MS = 15000;

export function scheduleUpdateCheck(deps: {
  check(): Promise<{ version: string } | null>;
  push(text: string, type: NoticeType): void;
  timers: Timers;
}): Stop {
  const handle = deps.timers.setTimeout(() => {
    deps.check().then((update) => {
      if (update) deps.push(`新版本 v${update.version} 可用！打开设置面板安装更新`, 'info');
    }, ignore);
  }, UPDATE_CHECK_DELAY_MS);
  return () => deps.timers.clearTimeout(handle);
}

export interface DailyMarks {
  has(date: string): boolean;
  set(date: string): void;
}

const CHECKIN_HOURS = new Set([9, 10, 11]);
const utcDateOf = (time: Date) => time.toISOString().slice(0, 10);

/** Offers the stand-up check-in once a morning, when the server says it is not yet submitted. */
export function watchCheckinOffer(deps: {
  users: UserSource;
  now(): Date;
  marks: DailyMarks;
  fetchStatus(userId: string): Promise<{ submitted?: unknown }>;
  openCheckin(): void;
}): Stop {
  let asking = false;
  const offer = async () => {
    const user = deps.users.getState().user;
    const now = deps.now();
    const date = utcDateOf(now);
    if (!user || asking || !CHECKIN_HOURS.has(now.getHours()) || deps.marks.has(date)) return;
    asking = true;
    try {
      const status = await deps.fetchStatus(user.id);
      if (status?.submitted === false && deps.users.getState().user?.id === user.id) {
        deps.openCheckin();
        deps.marks.set(date);
      }
    } catch {
      // Background request.
    } finally {
      asking = false;
    }
  };
  void offer();
  return deps.users.subscribe((state, previous) => {
    if (state.user !== previous.user) void offer();
  });
}

export const BRIEFING_CHECK_MS = 30000;
export const BRIEFING_FALLBACK = '今日简报已准备好，点宠物查看';

/** At 09:30 local time, once a day, says the briefing's one-liner. */
export function startBriefingNotice(deps: {
  users: UserSource;
  now(): Date;
  marks: DailyMarks;
  fetchBriefing(): Promise<{ payload?: Record<string, unknown> }>;
  push(text: string, type: NoticeType): void;
  timers: Timers;
}): Stop {
  let interval: unknown = null;
  const check = () => {
    const now = deps.now();
    const date = utcDateOf(now);
    if (now.getHours() !== 9 || now.getMinutes() !== 30 || deps.marks.has(date)) return;
    // Marked before the request, so a slow answer cannot make a second notice.
    deps.marks.set(date);
    deps.fetchBriefing().then((answer) => {
      const line = answer?.payload?.oneLiner;
      deps.push(typeof line === 'string' && line !== '' ? line : BRIEFING_FALLBACK, 'info');
    }, ignore);
  };
  const tick = () => {
    check();
    interval = deps.timers.setTimeout(tick, BRIEFING_CHECK_MS);
  };
  const follow = () => {
    const signedIn = deps.users.getState().user !== null;
    if (signedIn && interval === null) tick();
    if (!signedIn && interval !== null) {
      deps.timers.clearTimeout(interval);
      interval = null;
    }
  };
  follow();
  const unsubscribe = deps.users.subscribe(follow);
  return () => {
    unsubscribe();
    if (interval !== null) deps.timers.clearTimeout(interval);
  };
}
