import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticeQueue } from '../shared/stores/notice-queue';
import { createMiniBarHover, miniBarColour, watchNewNotice } from './mini-bar-logic';

const timers = { setTimeout: (f: () => void, ms: number) => setTimeout(f, ms), clearTimeout: (h: unknown) => clearTimeout(h as number) };

describe('mini bar', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('expands at once and collapses 600 ms after the pointer left, unless it comes back', () => {
    const seen: boolean[] = [];
    const hover = createMiniBarHover((expanded) => seen.push(expanded), timers);
    hover.enter();
    hover.leave();
    vi.advanceTimersByTime(599);
    hover.enter();
    vi.advanceTimersByTime(1000);
    hover.leave();
    vi.advanceTimersByTime(600);
    expect(seen).toEqual([true, true, false]);
  });

  it('switches on a notice that becomes current, not on the one already on show', () => {
    const queue = createNoticeQueue();
    queue.getState().push('already here');
    let switched = 0;
    const stop = watchNewNotice(queue, () => switched++);
    queue.getState().push('waiting');
    expect(switched).toBe(0);
    queue.getState().dismiss();
    expect(switched).toBe(1);
    queue.getState().dismiss();
    expect(switched).toBe(1);
    stop();
  });

  it.each([
    [1, true, 'red'],
    [0, true, 'orange'],
    [0, false, 'green'],
  ] as const)('overdue %i, notice %s: %s', (overdue, notice, colour) => {
    expect(miniBarColour(overdue, notice)).toBe(colour);
  });
});
