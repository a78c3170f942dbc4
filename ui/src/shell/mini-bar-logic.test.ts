import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticeQueue } from '../shared/stores/notice-queue';
import { createPetStateStore } from '../shared/stores/pet-state-store';
import { createMiniBarHover, miniBarColour, showFullPetOnNewNotice } from './mini-bar-logic';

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

  it('brings the full pet for each notice that comes on show in mini, not for the one on show when mini was chosen', () => {
    const queue = createNoticeQueue();
    const pet = createPetStateStore();
    pet.getState().setMode('full');
    queue.getState().push('on show');
    const stop = showFullPetOnNewNotice(queue, pet);
    queue.getState().push('waiting');
    pet.getState().setMode('mini');
    expect(pet.getState().mode).toBe('mini');
    queue.getState().dismiss();
    expect(pet.getState().mode).toBe('full');

    pet.getState().setMode('mini');
    queue.getState().dismiss();
    expect(pet.getState().mode).toBe('mini');
    // Without any view of the bar mounted: the first notice after a start in mini.
    queue.getState().push('greeting');
    expect(pet.getState().mode).toBe('full');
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
