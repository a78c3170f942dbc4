import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { QuietSettings, QuietStatus } from './quiet-time';
import { startQuietWatch } from './quiet-watch';

describe('quiet watch', () => {
  const start = new Date('2027-06-01T11:00').getTime();
  let settings: QuietSettings;
  let published: QuietStatus[];
  let byItself: QuietStatus[];
  let changed: () => void;
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers({ now: start });
    settings = { hoursOn: false, start: 720, end: 810, dndUntil: null, skipUntil: null };
    published = [];
    byItself = [];
    stop = startQuietWatch({
      now: Date.now,
      timers: { setTimeout: (callback, ms) => setTimeout(callback, ms), clearTimeout: (handle) => clearTimeout(handle as never) },
      read: () => settings,
      watch: (listener) => {
        changed = listener;
        return () => {};
      },
      publish: (status) => published.push(status),
      changedByItself: (status) => byItself.push(status),
    });
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
  });
  const quiet = () => published.at(-1)?.quiet;

  it('tells of quiet starting and ending by the clock, never of a setting change', () => {
    settings = { ...settings, hoursOn: true };
    changed();
    vi.advanceTimersByTime(60 * 60_000);
    expect(byItself).toEqual([{ quiet: true, until: new Date('2027-06-01T13:30').getTime() }]);
    vi.advanceTimersByTime(90 * 60_000);
    expect(byItself.map((status) => status.quiet)).toEqual([true, false]);
    settings.dndUntil = Date.now() + 60_000;
    changed();
    expect(quiet()).toBe(true);
    expect(byItself).toHaveLength(2);
  });

  it('follows a setting change at once and the end of the span at its instant', () => {
    expect(quiet()).toBe(false);
    settings.dndUntil = start + 90_000;
    changed();
    expect(quiet()).toBe(true);
    vi.advanceTimersByTime(89_999);
    expect(quiet()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(quiet()).toBe(false);
  });

  it('enters the quiet hours at their start', () => {
    settings.hoursOn = true;
    changed();
    vi.advanceTimersByTime(60 * 60 * 1000 - 1);
    expect(quiet()).toBe(false);
    vi.advanceTimersByTime(1);
    expect(published.at(-1)).toEqual({ quiet: true, until: new Date('2027-06-01T13:30').getTime() });
  });

  it('catches up within a minute when the clock jumps past the end (sleep, a late timer)', () => {
    settings.dndUntil = start + 10 * 60 * 1000;
    changed();
    vi.setSystemTime(start + 20 * 60 * 1000);
    expect(quiet()).toBe(true);
    vi.advanceTimersByTime(60_000);
    expect(quiet()).toBe(false);
  });
});
