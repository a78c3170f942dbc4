import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LiveEventHandlers } from '../api/live-events';
import type { LiveEvent } from '../api/records';
import { startLiveStream, type LiveStream } from './live-stream';
import { pageTimers } from './timers';

interface FakeConnection extends LiveEventHandlers {
  closed: boolean;
}

function harness() {
  const connections: FakeConnection[] = [];
  const events: LiveEvent[] = [];
  const stream: LiveStream = startLiveStream({
    userId: 'u1',
    connect: (_userId, handlers) => {
      const connection = { ...handlers, closed: false };
      connections.push(connection);
      return { close: () => void (connection.closed = true) };
    },
    onEvent: (event) => events.push(event),
    timers: pageTimers,
  });
  const last = () => connections.at(-1)!;
  const open = () => connections.filter((c) => !c.closed);
  return { stream, connections, events, last, open };
}

describe('live stream reconnection', () => {
  let warn: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    vi.useFakeTimers();
    warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('waits 1, 2, 4, 8, 16 and then 30 s, and gives up on the eleventh failure in a row', async () => {
    const h = harness();
    const delays = [1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000, 30000];
    for (const [i, delay] of delays.entries()) {
      h.last().onError!();
      expect(warn).toHaveBeenLastCalledWith(`EventSource: reconnecting in ${delay}ms (attempt ${i + 1}/10)`);
      await vi.advanceTimersByTimeAsync(delay - 1);
      expect(h.connections).toHaveLength(i + 1);
      await vi.advanceTimersByTimeAsync(1);
      expect(h.connections).toHaveLength(i + 2);
    }
    h.last().onError!();
    expect(warn).toHaveBeenLastCalledWith('EventSource: gave up after 10 retries');
    expect(vi.getTimerCount()).toBe(0);
    expect(h.open()).toHaveLength(0);
    h.stream.restartIfGivenUp();
    expect(h.open()).toHaveLength(1);
    h.last().onError!();
    expect(warn).toHaveBeenLastCalledWith('EventSource: reconnecting in 1000ms (attempt 1/10)');
    h.stream.stop();
  });

  it('starts counting afresh once a connection opens', async () => {
    const h = harness();
    h.last().onError!();
    await vi.advanceTimersByTimeAsync(1000);
    h.last().onError!();
    await vi.advanceTimersByTimeAsync(2000);
    h.last().onOpen!();
    h.last().onError!();
    expect(warn).toHaveBeenLastCalledWith('EventSource: reconnecting in 1000ms (attempt 1/10)');
    h.stream.stop();
  });

  it('cancels a pending reconnection on stop and hears nothing from closed connections', async () => {
    const h = harness();
    const first = h.last();
    first.onError!();
    h.stream.stop();
    expect(vi.getTimerCount()).toBe(0);
    await vi.advanceTimersByTimeAsync(60000);
    expect(h.connections).toHaveLength(1);
    first.onEvent({ type: 'task.assigned', taskId: 't1' });
    first.onError!();
    expect(h.events).toEqual([]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('keeps one connection and no stray timer through 100 drops', async () => {
    const h = harness();
    for (let i = 0; i < 100; i++) {
      h.last().onOpen!();
      h.last().onError!();
      h.connections.at(-2)?.onError!(); // an old connection's late error changes nothing
      await vi.advanceTimersByTimeAsync(1000);
    }
    expect(h.connections).toHaveLength(101);
    expect(h.open()).toHaveLength(1);
    expect(vi.getTimerCount()).toBe(0);
    h.last().onEvent({ type: 'task.assigned', taskId: 't9' });
    expect(h.events).toEqual([{ type: 'task.assigned', taskId: 't9' }]);
    h.stream.stop();
  });

  it('reconnects at once with the counter at 0, whether connected or waiting', async () => {
    const h = harness();
    h.last().onError!();
    await vi.advanceTimersByTimeAsync(1000);
    h.last().onError!();
    h.stream.reconnectNow();
    expect(vi.getTimerCount()).toBe(0);
    expect(h.open()).toHaveLength(1);
    h.stream.reconnectNow();
    expect(h.open()).toHaveLength(1);
    h.last().onError!();
    expect(warn).toHaveBeenLastCalledWith('EventSource: reconnecting in 1000ms (attempt 1/10)');
    h.stream.stop();
  });
});
