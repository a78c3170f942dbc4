// Keeps the quiet status current: at each boundary (a quiet span starting or
// ending), whenever a quiet setting changes, and at least once a minute, since
// a timer cannot see the clock being set or the machine waking from sleep.
import { create } from 'zustand';
import type { Timers } from '../sync/timers';
import { nextBoundary, quietStatus, type QuietSettings, type QuietStatus } from './quiet-time';

export const RECHECK_MS = 60 * 1000;

export const useQuietStore = create<QuietStatus>()(() => ({ quiet: false, until: null }));

export interface QuietWatchDeps {
  now(): number;
  timers: Timers;
  read(now: number): QuietSettings;
  /** Calls the listener whenever a quiet setting changes; returns the unsubscribe function. */
  watch(listener: () => void): () => void;
  publish(status: QuietStatus): void;
  /** Called when quiet time starts or ends by itself (its clock ran out), not by a setting change. */
  changedByItself?(status: QuietStatus): void;
}

export function startQuietWatch(deps: QuietWatchDeps): () => void {
  let handle: unknown = null;
  let lastQuiet: boolean | null = null;
  const check = (byItself: boolean) => {
    if (handle !== null) deps.timers.clearTimeout(handle);
    const now = deps.now();
    const settings = deps.read(now);
    const status = quietStatus(settings, now);
    deps.publish(status);
    if (byItself && lastQuiet !== null && status.quiet !== lastQuiet) deps.changedByItself?.(status);
    lastQuiet = status.quiet;
    const boundary = nextBoundary(settings, now);
    const wait = boundary === null ? RECHECK_MS : Math.min(RECHECK_MS, boundary - now);
    handle = deps.timers.setTimeout(() => check(true), Math.max(0, wait));
  };
  const unwatch = deps.watch(() => check(false));
  check(false);
  return () => {
    unwatch();
    if (handle !== null) deps.timers.clearTimeout(handle);
    handle = null;
  };
}
