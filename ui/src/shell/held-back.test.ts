import { describe, expect, it } from 'vitest';
import { startHeldBack } from './held-back';

function setUp(answer: Promise<unknown> = Promise.resolve({ isCovered: false })) {
  let hide = true;
  let send: (payload: unknown) => void = () => {};
  let hideChanged: () => void = () => {};
  const applied: boolean[] = [];
  const held = startHeldBack({
    fullscreenState: () => answer,
    onFullscreenChange: (listener) => {
      send = listener;
      return () => (send = () => {});
    },
    readHide: () => hide,
    watchHide: (listener) => {
      hideChanged = listener;
      return () => {};
    },
    apply: (heldBack) => applied.push(heldBack),
  });
  return {
    held,
    applied,
    send: (payload: unknown) => send(payload),
    setHide: (on: boolean) => {
      hide = on;
      hideChanged();
    },
  };
}

describe('held back', () => {
  it('follows the cover, telling each change once', () => {
    const t = setUp();
    t.send({ isCovered: true });
    t.send({ isCovered: true });
    t.send({ isCovered: false });
    expect(t.applied).toEqual([false, true, false]);
  });

  it.each([
    ['covered at load', () => Promise.resolve({ isCovered: true }), [false, true]],
    ['a failed question', () => Promise.reject(new Error('no host')), [false]],
    ['a malformed answer', () => Promise.resolve({ isCovered: 'yes' }), [false]],
  ])('asks the host at the start: %s', async (_, ask, applied) => {
    const answer = ask();
    const t = setUp(answer);
    await answer.catch(() => {});
    await Promise.resolve();
    expect(t.applied).toEqual(applied);
  });

  it('ignores malformed events', () => {
    const t = setUp();
    for (const payload of [null, 'true', { isCovered: 1 }, {}, [true]]) t.send(payload);
    expect(t.applied).toEqual([false]);
  });

  it('is not held with the setting off, and the setting acts at once', () => {
    const t = setUp();
    t.setHide(false);
    t.send({ isCovered: true });
    expect(t.applied).toEqual([false]);
    t.setHide(true);
    t.setHide(false);
    expect(t.applied).toEqual([false, true, false]);
  });

  it('a call-back shows the pet until that cover ends, not the next one', () => {
    const t = setUp();
    t.held.callBack(); // not covered: nothing to undo later
    t.send({ isCovered: true });
    t.held.callBack();
    t.send({ isCovered: true });
    expect(t.applied).toEqual([false, true, false]);
    t.send({ isCovered: false });
    t.send({ isCovered: true });
    expect(t.applied).toEqual([false, true, false, true]);
  });

  it('an event before the start answer wins over it', async () => {
    let answer!: (value: unknown) => void;
    const t = setUp(new Promise((resolve) => (answer = resolve)));
    t.send({ isCovered: true });
    answer({ isCovered: false });
    await Promise.resolve();
    await Promise.resolve();
    expect(t.applied).toEqual([false, true]);
  });
});
