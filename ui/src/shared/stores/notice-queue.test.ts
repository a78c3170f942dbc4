import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticeQueue, setNoticeTone, type NoticeType } from './notice-queue';

describe('notice queue', () => {
  let tones: NoticeType[];
  beforeEach(() => {
    vi.useFakeTimers();
    tones = [];
    setNoticeTone((type) => tones.push(type));
  });
  afterEach(() => {
    vi.useRealTimers();
    setNoticeTone(() => {});
  });

  const texts = (queue: ReturnType<typeof createNoticeQueue>) => {
    const { current, queue: waiting } = queue.getState();
    return [current, ...waiting].filter((n) => n !== null).map((n) => n.text);
  };

  it.each([
    [4999, 1],
    [5000, 1],
    [5001, 2],
  ])('the same text pushed again after %i ms is shown %i time(s) and sounds as often', (gap, shown) => {
    const queue = createNoticeQueue();
    queue.getState().push('早上好');
    vi.advanceTimersByTime(gap);
    queue.getState().push('早上好');
    expect(texts(queue)).toEqual(Array(shown).fill('早上好'));
    expect(tones).toHaveLength(shown);
  });

  it('measures the window from the first acceptance, not from a dropped repeat', () => {
    const queue = createNoticeQueue();
    queue.getState().push('a');
    vi.advanceTimersByTime(3000);
    queue.getState().push('a'); // dropped, does not restart the window
    vi.advanceTimersByTime(2001);
    queue.getState().push('a');
    expect(texts(queue)).toEqual(['a', 'a']);
  });

  it('sounds every accepted notice at once with its type, info by default', () => {
    const queue = createNoticeQueue();
    queue.getState().push('one');
    queue.getState().push('two', 'warn');
    queue.getState().push('three', 'success');
    expect(tones).toEqual(['info', 'warn', 'success']);
    expect(queue.getState().current).toEqual({ id: 'n1', text: 'one', type: 'info' });
    expect(queue.getState().queue.map((n) => n.id)).toEqual(['n2', 'n3']);
  });

  it('keeps at most ten waiting, dropping the oldest waiting one, and dismisses in order', () => {
    const queue = createNoticeQueue();
    for (let i = 1; i <= 11; i++) queue.getState().push(`notice ${i}`);
    expect(queue.getState().current?.id).toBe('n1');
    expect(queue.getState().queue).toHaveLength(10);

    queue.getState().push('notice 12');
    const waiting = queue.getState().queue.map((n) => n.id);
    expect(waiting).toHaveLength(10);
    expect(waiting[0]).toBe('n3');
    expect(waiting.at(-1)).toBe('n12');
    expect(queue.getState().current?.id).toBe('n1');

    queue.getState().dismiss();
    expect(queue.getState().current?.id).toBe('n3');
    expect(queue.getState().queue[0].id).toBe('n4');
  });

  it('empties when the last notice is dismissed', () => {
    const queue = createNoticeQueue();
    queue.getState().push('only');
    queue.getState().dismiss();
    expect(queue.getState()).toMatchObject({ current: null, queue: [] });
    queue.getState().dismiss();
    expect(queue.getState()).toMatchObject({ current: null, queue: [] });
  });

  it('still shows a notice whose tone fails', () => {
    setNoticeTone(() => {
      throw new Error('no audio');
    });
    const queue = createNoticeQueue();
    queue.getState().push('silent');
    expect(queue.getState().current?.text).toBe('silent');
  });
});
