import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TokenReading } from '../api/auth-token';
import type { User } from '../api/records';
import { createUserStore } from '../stores/user-store';
import { startSyncLifecycle, TOKEN_RETRY_MS, TOKEN_UNAVAILABLE_TEXT } from './sync-lifecycle';
import { pageTimers } from './timers';

const alice: User = { id: 'a', name: 'Alice', levelKey: null, isActive: true };
const bob: User = { id: 'b', name: 'Bob', levelKey: 'lead', isActive: true };

function harness(initial: User | null, readings: TokenReading[]) {
  localStorage.clear();
  const users = createUserStore();
  users.getState().setUser(initial);
  const log: string[] = [];
  const pollNow = vi.fn();
  const reconnectNow = vi.fn();
  const onPolled: (() => void)[] = [];
  const stop = startSyncLifecycle({
    users,
    readToken: async () => readings.length > 1 ? readings.shift()! : readings[0],
    startPoller: (id, polled) => {
      log.push(`poller ${id}`);
      onPolled.push(polled);
      return { pollNow, stop: () => log.push(`stop poller ${id}`) };
    },
    startHeartbeat: (id) => (log.push(`heartbeat ${id}`), () => log.push(`stop heartbeat ${id}`)),
    startStream: (id) => {
      log.push(`stream ${id}`);
      return {
        restartIfGivenUp: () => log.push(`restart stream ${id} if given up`),
        reconnectNow,
        stop: () => log.push(`stop stream ${id}`),
      };
    },
    forgetUser: () => log.push('forget tasks and question'),
    push: (text, type) => log.push(`${type} ${text}`),
    timers: pageTimers,
    now: () => Date.now(),
  });
  return { users, log, stop, pollNow, reconnectNow, onPolled, settle: () => vi.advanceTimersByTimeAsync(0) };
}

const TOKEN: TokenReading = { kind: 'token', token: 'tok' };
const STARTED = (id: string) => [`stream ${id}`, `poller ${id}`, `heartbeat ${id}`];
const STOPPED = (id: string) => [`stop poller ${id}`, `stop heartbeat ${id}`, `stop stream ${id}`];

describe('synchronisation lifecycle', () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it('runs nothing for a restored user without a token', async () => {
    const h = harness(alice, [{ kind: 'absent' }]);
    await h.settle();
    await vi.advanceTimersByTimeAsync(60000);
    expect(h.log).toEqual([]);
    h.stop();
  });

  it('waits for a secret store that does not answer, warning once, and starts once it does', async () => {
    const h = harness(alice, [{ kind: 'unavailable' }, { kind: 'unavailable' }, TOKEN]);
    await h.settle();
    expect(h.log).toEqual([`warn ${TOKEN_UNAVAILABLE_TEXT}`]);
    await vi.advanceTimersByTimeAsync(2 * TOKEN_RETRY_MS);
    expect(h.log).toEqual([`warn ${TOKEN_UNAVAILABLE_TEXT}`, ...STARTED('a')]);
    h.stop();
  });

  it('restarts everything on a change of id, only the stream on a replaced record, and stops all on clear', async () => {
    const h = harness(alice, [TOKEN]);
    await h.settle();
    h.users.getState().setUser({ ...alice, levelKey: 'boss' });
    await h.settle();
    h.users.getState().setUser(bob);
    await h.settle();
    h.users.getState().clear();
    await h.settle();
    expect(h.log).toEqual([
      ...STARTED('a'),
      'stop stream a',
      'stream a',
      ...STOPPED('a'),
      'forget tasks and question',
      ...STARTED('b'),
      ...STOPPED('b'),
      'forget tasks and question',
    ]);
    h.stop();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('restarts a given-up stream after a successful poll', async () => {
    const h = harness(alice, [TOKEN]);
    await h.settle();
    h.users.getState().setUser({ ...alice });
    h.onPolled[0]();
    expect(h.log.at(-1)).toBe('restart stream a if given up');
    h.stop();
  });

  it('catches up once after the machine slept: a poll now and a fresh reconnection', async () => {
    const h = harness(alice, [TOKEN]);
    await h.settle();
    await vi.advanceTimersByTimeAsync(60000);
    expect([h.pollNow, h.reconnectNow].map((f) => f.mock.calls.length)).toEqual([0, 0]);
    vi.setSystemTime(Date.now() + 3 * 3600 * 1000); // the clock jumps, the timers did not run
    await vi.advanceTimersByTimeAsync(15000);
    await vi.advanceTimersByTimeAsync(60000);
    expect([h.pollNow, h.reconnectNow].map((f) => f.mock.calls.length)).toEqual([1, 1]);
    h.stop();
  });
});
