import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoticeQueue, setNoticeTone, type NoticeType } from '../../shared/stores/notice-queue';
import { fakeTimers } from '../test-timers';
import type { Timers } from '../timers';
import { createSpeechBubbleController } from './speech-bubble-controller';
import type { SpeechLifeCycle } from './speech-life-cycle';

/** The bubble at a moment: characters revealed and phase, or gone. */
type Seen = [revealed: number, phase: string] | 'gone';

function setup(options: { reducedMotion?: boolean; onShow?: boolean } = {}) {
  const queue = createNoticeQueue();
  const logs: string[] = [];
  let fired = 0;
  const read: string[] = [];
  const counting: Timers = { ...fakeTimers, setTimeout: (cb, ms) => fakeTimers.setTimeout(() => (fired++, cb()), ms) };
  const speech = createSpeechBubbleController(queue, {
    timers: counting,
    reducedMotion: () => options.reducedMotion ?? false,
    log: (line) => logs.push(line),
    onRead: (id) => read.push(id),
  });
  speech.setOnShow(options.onShow ?? true);
  const seen = (): Seen => {
    const view = speech.view();
    return view === null ? 'gone' : [view.revealed, view.phase];
  };
  /** Advances the fake clock to `ms` after the start of the test. */
  const start = Date.now();
  const at = (ms: number) => vi.advanceTimersByTime(start + ms - Date.now());
  return { queue, speech, logs, seen, at, read, timersFired: () => fired };
}

let speech: SpeechLifeCycle | undefined;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  speech?.stop();
  vi.useRealTimers();
  setNoticeTone(() => {});
});

const text = (n: number) => 'x'.repeat(n);

describe('speech bubble life cycle', () => {
  it.each<[string, string, [number, Seen][]]>([
    ['a short notice types every 45 ms, fades at 6000 and goes at 8000', 'hello', [
      [0, [0, 'typing']], [44, [0, 'typing']], [45, [1, 'typing']], [180, [4, 'typing']], [225, [5, 'shown']],
      [5999, [5, 'shown']], [6000, [5, 'fading']], [7999, [5, 'fading']], [8000, 'gone'],
    ]],
    ['88 characters keep the fixed timing', text(88), [[3960, [88, 'shown']], [6000, [88, 'fading']], [8000, 'gone']]],
    ['89 characters fade 2000 ms after the last one', text(89), [
      [4005, [89, 'shown']], [6004, [89, 'shown']], [6005, [89, 'fading']], [8004, [89, 'fading']], [8005, 'gone'],
    ]],
    ['200 characters type out whole, stay 2 s, then fade', text(200), [
      [8000, [177, 'typing']], [9000, [200, 'shown']], [10999, [200, 'shown']], [11000, [200, 'fading']], [13000, 'gone'],
    ]],
    ['a leading emoji types as one character', '😀好', [[45, [1, 'typing']], [90, [2, 'shown']]]],
    ['a flag types as one character', '🇨🇳', [[44, [0, 'typing']], [45, [1, 'shown']]]],
    ['a joined family types as one character', '👨‍👩‍👧‍👦!', [[45, [1, 'typing']], [90, [2, 'shown']]]],
    ['an empty text shows at once and keeps its time', '', [[0, [0, 'shown']], [6000, [0, 'fading']], [8000, 'gone']]],
  ])('%s', (_, noticeText, checkpoints) => {
    const t = setup();
    speech = t.speech;
    t.queue.getState().push(noticeText);
    for (const [ms, expected] of checkpoints) {
      t.at(ms);
      expect(t.seen(), `at ${ms} ms`).toEqual(expected);
    }
  });

  it('cuts a text over 200 characters to 199 and an ellipsis and logs it whole', () => {
    const t = setup();
    speech = t.speech;
    const long = text(250);
    t.queue.getState().push(long);
    const view = t.speech.view()!;
    expect(view.characters).toHaveLength(200);
    expect(view.text).toBe(text(199) + '…');
    expect(t.logs).toEqual([expect.stringContaining(long)]);
    t.at(13000);
    expect(t.seen()).toBe('gone');
  });

  it('shows three notices pushed within a second one after the other, each for 8000 ms, after three tones at once', () => {
    const tones: NoticeType[] = [];
    setNoticeTone((type) => tones.push(type));
    const t = setup();
    speech = t.speech;
    t.queue.getState().push('一');
    t.at(300);
    t.queue.getState().push('二', 'warn');
    t.at(900);
    t.queue.getState().push('三', 'success');
    expect(tones).toEqual(['info', 'warn', 'success']);
    const shown = (ms: number) => (t.at(ms), t.queue.getState().current?.text ?? null);
    expect([shown(7999), shown(8000), shown(15999), shown(16000), shown(23999), shown(24000)]).toEqual(['一', '二', '二', '三', '三', null]);
  });

  it('starts another notice from the reset and ignores a repeated report of the same one', () => {
    const t = setup();
    speech = t.speech;
    t.queue.getState().push('first');
    t.at(100);
    t.speech.setNotice({ ...t.queue.getState().current! });
    expect(t.seen()).toEqual([2, 'typing']);
    t.speech.setNotice({ id: 'other', text: 'second', type: 'warn' });
    expect(t.seen()).toEqual([0, 'typing']);
    t.at(145);
    expect(t.speech.view()).toMatchObject({ id: 'other', revealed: 1, type: 'warn' });
  });

  it.each([
    ['pushed while not on show', 0],
    ['interrupted while typing', 1000],
  ])('holds a notice %s untimed and gives it its whole time once shown', (_, shownFor) => {
    const t = setup({ onShow: true });
    speech = t.speech;
    t.queue.getState().push('hello');
    t.at(shownFor);
    t.speech.setOnShow(false);
    const firedBefore = t.timersFired();
    t.at(shownFor + 60_000);
    expect(t.timersFired()).toBe(firedBefore);
    expect(t.queue.getState().current?.text).toBe('hello');
    expect(t.seen()).toBe('gone');

    t.speech.setOnShow(true);
    expect(t.seen()).toEqual([0, 'typing']);
    t.at(shownFor + 60_000 + 7999);
    expect(t.seen()).toEqual([5, 'fading']);
    t.at(shownFor + 60_000 + 8000);
    expect(t.queue.getState().current).toBeNull();
  });

  it.each([
    ['a short text, at the fade', 50, [[5999, []], [6000, ['n1']]]],
    ['a long text, 2000 ms after its last character', 150, [[8749, []], [8750, ['n1']]]],
    ['a text cut in the bubble, never', 250, [[20_000, []]]],
  ] as const)('counts as read %s', (_, length, steps) => {
    const t = setup();
    speech = t.speech;
    t.queue.getState().push(text(length));
    for (const [ms, read] of steps) {
      t.at(ms);
      expect(t.read).toEqual(read);
    }
  });

  it('does not count a notice taken out of view before the fade as read', () => {
    const t = setup();
    speech = t.speech;
    t.queue.getState().push('hello');
    t.at(5000);
    t.speech.setOnShow(false);
    t.at(30_000);
    expect(t.read).toEqual([]);
  });

  it('never throws into push, even when the bubble fails', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const queue = createNoticeQueue();
    speech = createSpeechBubbleController(queue, { timers: fakeTimers, log: () => { throw new Error('console gone'); } });
    speech.setOnShow(true);
    expect(() => queue.getState().push(text(300))).not.toThrow();
    expect(queue.getState().current?.text).toBe(text(300));
    expect(error).toHaveBeenCalled();
    error.mockRestore();
  });

  it('with reduced motion shows the text whole at once and keeps its times', () => {
    const t = setup({ reducedMotion: true });
    speech = t.speech;
    t.queue.getState().push(text(100));
    expect(t.seen()).toEqual([100, 'shown']);
    t.at(6499);
    expect(t.seen()).toEqual([100, 'shown']);
    t.at(6500);
    expect(t.seen()).toEqual([100, 'fading']);
    t.at(8500);
    expect(t.seen()).toBe('gone');
  });
});
