import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CALM_BREATH, URGENT_BREATH, startBreathing } from './breathing';

const timers = {
  setTimeout: (callback: () => void, ms: number) => setTimeout(callback, ms),
  clearTimeout: (handle: unknown) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

describe('mini tab breathing', () => {
  let tab: HTMLElement;
  const mix = () => tab.style.getPropertyValue('--breath-mix');

  beforeEach(() => {
    vi.useFakeTimers();
    tab = document.createElement('span');
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    ['calm', 1800, CALM_BREATH],
    ['urgent', 600, URGENT_BREATH],
  ])('%s: a step every %i ms, round and round', (_, stepMs, breath) => {
    const stop = startBreathing(tab, breath, timers, false);
    const seen = [mix()];
    for (let i = 0; i < 5; i++) {
      vi.advanceTimersByTime(stepMs - 1);
      expect(mix()).toBe(seen[seen.length - 1]);
      vi.advanceTimersByTime(1);
      seen.push(mix());
    }
    expect(seen).toEqual(['60%', '100%', '60%', '100%', '60%', '100%']);
    stop();
    vi.advanceTimersByTime(stepMs * 4);
    expect(mix()).toBe('');
  });

  it('stays at full colour with no timer under reduced motion', () => {
    startBreathing(tab, CALM_BREATH, timers, true);
    expect(mix()).toBe('100%');
    expect(vi.getTimerCount()).toBe(0);
  });
});
