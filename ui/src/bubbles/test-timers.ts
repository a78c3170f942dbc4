// Timers for the bubbles' state machines on top of vitest's fake timers.
import type { Timers } from './timers';

export const fakeTimers: Timers = {
  now: () => Date.now(),
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};
