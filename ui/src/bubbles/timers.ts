// The clock and timers the bubbles' state machines run on; tests pass fakes
// or rely on vitest's fake timers behind the defaults.
export interface Timers {
  now(): number;
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const realTimers: Timers = {
  now: () => performance.now(),
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** At most one pending timer: starting a new one replaces it. */
export interface OneTimer {
  start(ms: number, callback: () => void): void;
  cancel(): void;
  readonly pending: boolean;
}

export function createOneTimer(timers: Timers): OneTimer {
  let handle: unknown = null;
  const cancel = () => {
    if (handle !== null) timers.clearTimeout(handle);
    handle = null;
  };
  return {
    start(ms, callback) {
      cancel();
      handle = timers.setTimeout(() => {
        handle = null;
        callback();
      }, ms);
    },
    cancel,
    get pending() {
      return handle !== null;
    },
  };
}

/** The views that follow a state machine. */
export function createListeners() {
  const listeners = new Set<() => void>();
  return {
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    notify(): void {
      for (const listener of [...listeners]) listener();
    },
    clear: () => listeners.clear(),
  };
}
