import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { User } from '../shared/api/records';
import { createUserStore } from '../shared/stores/user-store';
import {
  BRIEFING_FALLBACK, restoreMonitor, scheduleUpdateCheck, startBriefingNotice, watchCheckinOffer, watchUserCheck,
} from './startup-jobs';

const alice: User = { id: 'u1', name: 'Alice', levelKey: null, isActive: true } as User;
const timers = { setTimeout: (f: () => void, ms: number) => setTimeout(f, ms), clearTimeout: (h: unknown) => clearTimeout(h as number) };
const flush = () => vi.advanceTimersByTimeAsync(0);

function marks() {
  const set = new Set<string>();
  return { has: (d: string) => set.has(d), set: (d: string) => void set.add(d), all: set };
}

describe('start-up jobs', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    [null, []],
    [1, ['monitor 1', 'refresh']],
  ])('monitor restore with the chosen index %j', async (index, expected) => {
    const seen: string[] = [];
    await restoreMonitor({
      monitorId: () => index,
      setPetToMonitor: async (i) => {
        seen.push(`monitor ${i}`);
        throw new Error('ignored');
      },
      afterRestore: () => seen.push('refresh'),
    });
    expect(seen).toEqual(expected);
  });

  describe('user check', () => {
    it.each([
      ['no token clears the user', false, alice, { id: 'u1', levelKey: 'boss' }, null],
      ['a user without a level is completed from the server', true, alice, { id: 'u1', name: 'Alice', levelKey: 'lead' }, 'lead'],
      ['an answer without id is ignored', true, alice, { error: 'nope' }, null],
      ['a user with a level is not asked for', true, { ...alice, levelKey: 'member' }, { id: 'u1', levelKey: 'boss' }, 'member'],
    ])('%s', async (_name, token, user, answer, level) => {
      const users = createUserStore();
      users.getState().setUser(user as User);
      const asked: string[] = [];
      const stop = watchUserCheck({ users, hasToken: async () => token, fetchUser: async (id) => (asked.push(id), answer) });
      await flush();
      stop();
      if (!token) expect(users.getState().user).toBeNull();
      else expect(users.getState().user?.levelKey).toBe(level);
    });

    it('checks again when another user signs in', async () => {
      const users = createUserStore();
      const asked: string[] = [];
      const stop = watchUserCheck({ users, hasToken: async () => true, fetchUser: async (id) => (asked.push(id), null) });
      users.getState().setUser(alice);
      await flush();
      users.getState().setUser({ ...alice, name: 'Alice B.' });
      users.getState().setUser({ ...alice, id: 'u2' });
      await flush();
      stop();
      expect(asked).toEqual(['u1', 'u2']);
    });
  });

  it.each([
    [{ version: '0.8.7' }, ['新版本 v0.8.7 可用！打开设置面板安装更新']],
    [null, []],
    ['fails', []],
  ])('update check 15 s after start with %j', async (answer, said) => {
    const pushed: string[] = [];
    const check = vi.fn(async () => {
      if (answer === 'fails') throw new Error('offline');
      return answer as { version: string } | null;
    });
    scheduleUpdateCheck({ check, push: (text) => pushed.push(text), timers });
    await vi.advanceTimersByTimeAsync(14999);
    expect(check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(check).toHaveBeenCalledTimes(1);
    expect(pushed).toEqual(said);
    await vi.advanceTimersByTimeAsync(60000);
    expect(check).toHaveBeenCalledTimes(1);
  });

  describe('check-in offer', () => {
    it.each([
      ['8:59, too early', [2026, 11, 16, 8, 59], false, false, false],
      ['9:00, not submitted', [2026, 11, 16, 9, 0], false, true, true],
      ['11:59, not submitted', [2026, 11, 16, 11, 59], false, true, true],
      ['12:00, too late', [2026, 11, 16, 12, 0], false, false, false],
      ['10:00, submitted: the key stays absent', [2026, 11, 16, 10, 0], true, false, false],
    ] as const)('%s', async (_name, time, submitted, opens, marked) => {
      vi.setSystemTime(new Date(...(time as unknown as [number, number, number, number, number])));
      const users = createUserStore();
      users.getState().setUser(alice);
      const m = marks();
      const opened: string[] = [];
      const stop = watchCheckinOffer({
        users,
        now: () => new Date(),
        marks: m,
        fetchStatus: async () => ({ submitted }),
        openCheckin: () => opened.push('checkin'),
      });
      await flush();
      stop();
      expect(opened.length > 0).toBe(opens);
      expect(m.all.has(new Date().toISOString().slice(0, 10))).toBe(marked);
    });

    it('asks nothing when today is marked, and again when the user changes on another day', async () => {
      vi.setSystemTime(new Date(2026, 11, 16, 10, 0));
      const users = createUserStore();
      const m = marks();
      m.set(new Date().toISOString().slice(0, 10));
      const asked: string[] = [];
      const stop = watchCheckinOffer({
        users,
        now: () => new Date(),
        marks: m,
        fetchStatus: async (id) => (asked.push(id), { submitted: false }),
        openCheckin: () => {},
      });
      users.getState().setUser(alice);
      await flush();
      expect(asked).toEqual([]);
      vi.setSystemTime(new Date(2026, 11, 17, 10, 0));
      users.getState().setUser({ ...alice, id: 'u2' });
      await flush();
      stop();
      expect(asked).toEqual(['u2']);
    });
  });

  describe('briefing notice', () => {
    function start(answer: () => Promise<{ payload?: Record<string, unknown> }>) {
      const users = createUserStore();
      users.getState().setUser(alice);
      const m = marks();
      const pushed: string[] = [];
      const fetchBriefing = vi.fn(answer);
      const stop = startBriefingNotice({ users, now: () => new Date(), marks: m, fetchBriefing, push: (t) => pushed.push(t), timers });
      return { users, m, pushed, fetchBriefing, stop };
    }

    it.each([
      ['the one-liner', { payload: { oneLiner: '三件事待办' } }, '三件事待办'],
      ['the fallback for an empty one-liner', { payload: { oneLiner: '' } }, BRIEFING_FALLBACK],
      ['the fallback without a payload', {}, BRIEFING_FALLBACK],
    ])('at 09:30 says %s once, with the key set before the request', async (_name, answer, said) => {
      vi.setSystemTime(new Date(2026, 11, 16, 9, 29, 45));
      let markedAtRequest = false;
      const t = start(async () => ((markedAtRequest = t.m.all.size === 1), answer));
      await vi.advanceTimersByTimeAsync(30000);
      await vi.advanceTimersByTimeAsync(30000);
      t.stop();
      expect(t.fetchBriefing).toHaveBeenCalledTimes(1);
      expect(markedAtRequest).toBe(true);
      expect(t.pushed).toEqual([said]);
    });

    it('says nothing when the request fails, and the key stays set', async () => {
      vi.setSystemTime(new Date(2026, 11, 16, 9, 30, 5));
      const t = start(async () => {
        throw new Error('API 500');
      });
      await flush();
      t.stop();
      expect(t.pushed).toEqual([]);
      expect(t.m.all.size).toBe(1);
    });

    it('checks only while someone is signed in', async () => {
      vi.setSystemTime(new Date(2026, 11, 16, 9, 29, 0));
      const t = start(async () => ({}));
      t.users.getState().clear();
      await vi.advanceTimersByTimeAsync(120000);
      expect(t.fetchBriefing).not.toHaveBeenCalled();
      t.stop();
    });
  });
});
