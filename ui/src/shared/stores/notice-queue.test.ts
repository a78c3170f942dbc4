import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticeQueue, setNoticeRecorder, setNoticeTone, whenGateOpen, type NoticeType } from './notice-queue';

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

describe('notice gate', () => {
  let tones: NoticeType[];
  let recorded: string[];
  beforeEach(() => {
    vi.useFakeTimers();
    tones = [];
    recorded = [];
    setNoticeTone((type) => tones.push(type));
    setNoticeRecorder((notice) => recorded.push(notice.text));
  });
  afterEach(() => {
    vi.useRealTimers();
    setNoticeTone(() => {});
    setNoticeRecorder(() => {});
  });

  const gated = (held: boolean, quiet: boolean) => {
    const queue = createNoticeQueue();
    queue.getState().setHeld(held);
    queue.getState().setQuiet(quiet);
    return queue;
  };
  const shown = (queue: ReturnType<typeof createNoticeQueue>) => {
    const { current, queue: waiting } = queue.getState();
    return [current, ...waiting].filter((n) => n !== null).map((n) => n.text);
  };

  it.each([
    // kind, held, quiet, sounds, queued, held back, kept in history
    ['normal', false, false, true, true, false, true],
    ['normal', false, true, false, false, true, true],
    ['normal', true, false, false, false, true, true],
    ['normal', true, true, false, false, true, true],
    ['urgent', false, false, true, true, false, true],
    ['urgent', false, true, false, true, false, true],
    ['urgent', true, false, false, false, true, true],
    ['chatter', false, false, true, true, false, false],
    ['chatter', false, true, false, true, false, false],
    ['chatter', true, false, false, false, false, false],
  ] as const)('a %s notice with held=%s quiet=%s: tone %s, queued %s, held %s, kept %s', (kind, held, quiet, sounds, queued, isHeld, kept) => {
    const queue = gated(held, quiet);
    queue.getState().push('x', 'warn', kind);
    expect(tones).toEqual(sounds ? ['warn'] : []);
    expect(shown(queue)).toEqual(queued ? ['x'] : []);
    expect(queue.getState().held.map((n) => n.text)).toEqual(isHeld ? ['x'] : []);
    expect(recorded).toEqual(kept ? ['x'] : []);
  });

  it('checks duplicates before the gate: a held text is not taken again within the window', () => {
    const queue = gated(true, false);
    queue.getState().push('same');
    queue.getState().push('same');
    expect(queue.getState().held).toHaveLength(1);
    expect(recorded).toEqual(['same']);
  });

  it.each([
    [1, ['m1'], 'info'],
    [3, ['m1', 'm2', 'm3'], 'warn'],
    [4, ['刚才收到 4 条消息，右键 vu 打开「消息记录」查看'], 'warn'],
    [15, ['刚才收到 15 条消息，右键 vu 打开「消息记录」查看'], 'warn'],
  ] as const)('releases %i held notice(s) with one tone when the gate opens', (count, expected, tone) => {
    const queue = gated(true, false);
    for (let i = 1; i <= count; i++) queue.getState().push(`m${i}`, i === 2 ? 'warn' : i === 1 ? 'info' : 'success');
    expect(queue.getState().held).toHaveLength(Math.min(count, 10));
    queue.getState().setHeld(false);
    expect(shown(queue)).toEqual(expected);
    expect(tones).toEqual([tone]);
    expect(queue.getState().held).toEqual([]);
  });

  it('the summary counts and sounds for notices pushed out of the full held list', () => {
    const queue = gated(true, false);
    queue.getState().push('first warning', 'warn');
    for (let i = 1; i <= 11; i++) queue.getState().push(`m${i}`, 'success');
    queue.getState().setHeld(false);
    expect(shown(queue)).toEqual(['刚才收到 12 条消息，右键 vu 打开「消息记录」查看']);
    expect(tones).toEqual(['warn']);
  });

  it('moving from held to quiet lets the urgent ones out silently and keeps the normal ones until open', () => {
    const queue = gated(true, false);
    queue.getState().push('normal one');
    queue.getState().push('urgent one', 'warn', 'urgent');
    queue.getState().setQuiet(true);
    queue.getState().setHeld(false);
    expect(queue.getState().gate).toBe('quiet');
    expect(shown(queue)).toEqual(['urgent one']);
    expect(tones).toEqual([]);
    expect(queue.getState().held.map((n) => n.text)).toEqual(['normal one']);

    queue.getState().setQuiet(false);
    expect(shown(queue)).toEqual(['urgent one', 'normal one']);
    expect(tones).toEqual(['info']);
  });

  it('a summary is chatter: it queues silently in quiet and is not kept', () => {
    const queue = gated(true, true);
    for (let i = 1; i <= 4; i++) queue.getState().push(`u${i}`, 'info', 'urgent');
    recorded = [];
    queue.getState().setHeld(false);
    expect(shown(queue)).toEqual(['刚才收到 4 条消息，右键 vu 打开「消息记录」查看']);
    expect(tones).toEqual([]);
    expect(recorded).toEqual([]);
  });
});

describe('whenGateOpen', () => {
  it('runs at once when open, else on the first opening only', () => {
    const queue = createNoticeQueue();
    const runs: string[] = [];
    whenGateOpen(queue, () => runs.push('now'));
    queue.getState().setQuiet(true);
    whenGateOpen(queue, () => runs.push('later'));
    queue.getState().setHeld(true);
    expect(runs).toEqual(['now']);
    queue.getState().setQuiet(false);
    queue.getState().setHeld(false);
    queue.getState().setQuiet(true);
    queue.getState().setQuiet(false);
    expect(runs).toEqual(['now', 'later']);
  });
});
