import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { InputActivity } from '../../shared/host/host-calls';
import { IDLE_POLL_MS, startIdlePolling } from './idle-polling';

const quiet = (idleSeconds: number): InputActivity => ({ isTyping: false, isClicking: false, idleSeconds });

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** An `ask` whose answers the test gives, one pending question at a time. */
function questions() {
  const pending: ((answer: InputActivity | null) => void)[] = [];
  const ask = vi.fn(() => new Promise<InputActivity | null>((resolve) => pending.push(resolve)));
  return { ask, answer: (activity: InputActivity | null) => pending.shift()!(activity) };
}

describe('idle polling', () => {
  it('asks a full period after the last event, and feeds answers until stopped', async () => {
    const { ask, answer } = questions();
    const feed = vi.fn();
    const polling = startIdlePolling(ask, feed);
    await vi.advanceTimersByTimeAsync(IDLE_POLL_MS - 100);
    polling.heard();
    await vi.advanceTimersByTimeAsync(IDLE_POLL_MS - 100);
    expect(ask).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(100);
    expect(ask).toHaveBeenCalledTimes(1);

    answer(quiet(7));
    await vi.advanceTimersByTimeAsync(IDLE_POLL_MS);
    expect(feed).toHaveBeenCalledWith(quiet(7));
    expect(ask).toHaveBeenCalledTimes(2);

    polling.stop();
    answer(quiet(12));
    await vi.advanceTimersByTimeAsync(3 * IDLE_POLL_MS);
    expect(feed).toHaveBeenCalledTimes(1);
    expect(ask).toHaveBeenCalledTimes(2);
  });

  it('drops an answer that an event overtook, and asks again a period after the event', async () => {
    const { ask, answer } = questions();
    const feed = vi.fn();
    const polling = startIdlePolling(ask, feed);
    await vi.advanceTimersByTimeAsync(IDLE_POLL_MS);
    expect(ask).toHaveBeenCalledTimes(1);
    polling.heard();
    answer(quiet(400));
    await vi.advanceTimersByTimeAsync(IDLE_POLL_MS - 100);
    expect(feed).not.toHaveBeenCalled();
    expect(ask).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(100);
    expect(ask).toHaveBeenCalledTimes(2);
    polling.stop();
  });
});
