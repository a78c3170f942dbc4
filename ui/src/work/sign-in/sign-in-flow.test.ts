import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AuthPollResponse } from '../../shared/api/records';
import { ATTEMPT_LIMIT_MS, createSignInFlow, POLL_TIMEOUT_MS, type SignInFlow } from './sign-in-flow';
import { makeSignInState, RANDOM_CHARACTERS } from './sign-in-state';

const BASE = 'http://127.0.0.1:9/api';

interface Poll {
  state: string;
  signal: AbortSignal;
  answer(value: AuthPollResponse): Promise<void>;
  fail(): Promise<void>;
}

function harness({ opens = true, base = BASE } = {}) {
  const log: string[] = [];
  const polls: Poll[] = [];
  let states = 0;
  let releaseToken: () => void = () => {};
  const settle = async () => void (await vi.advanceTimersByTimeAsync(0));
  const flow: SignInFlow = createSignInFlow({
    base,
    makeState: () => `state${++states}`,
    openInBrowser: async (address) => (log.push(`open ${address}`), opens),
    hideWindow: async () => log.push('hide'),
    showWindow: async () => log.push('show'),
    poll: (base, state, signal) =>
      new Promise((resolve, reject) => {
        expect(base).toBe(BASE);
        polls.push({ state, signal, answer: (value) => (resolve(value), settle()), fail: () => (reject(new Error('x')), settle()) });
      }),
    storeToken: (token) => new Promise<void>((resolve) => {
      log.push(`storing ${token}`);
      releaseToken = () => (log.push('stored'), resolve());
    }),
    setUser: (user) => log.push(`user ${JSON.stringify(user)}`),
    onWaiting: (waiting) => log.push(`waiting ${waiting}`),
    timers: {
      setTimeout: (callback, ms) => setTimeout(callback, ms),
      clearTimeout: (handle) => clearTimeout(handle as number),
      setInterval: (callback, ms) => setInterval(callback, ms),
      clearInterval: (handle) => clearInterval(handle as number),
    },
  });
  return { flow, log, polls, settle, releaseToken: async () => (releaseToken(), settle()) };
}

const COMPLETED = { status: 'completed', user: { sub: 'u1', name: '阿青' }, token: 'tok-1' };

describe('sign-in flow', () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it('hides, opens, polls every 2 s, and on completion stores the token before it shows the window and sets the user', async () => {
    const h = harness();
    h.flow.start();
    await h.settle();
    expect(h.log).toEqual([
      'waiting true',
      'hide',
      `open ${BASE}/auth/feishu?state=state1&redirect=http%3A%2F%2F127.0.0.1%3A9%2Fapi%2Fauth%2Ffeishu%2Fcallback`,
    ]);
    await vi.advanceTimersByTimeAsync(1999);
    expect(h.polls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await h.polls[0].answer({ status: 'pending' });
    await vi.advanceTimersByTimeAsync(2000);
    await h.polls[1].answer(COMPLETED);
    expect(h.log.slice(3)).toEqual(['waiting false', 'storing tok-1']);
    await h.releaseToken();
    expect(h.log.slice(5)).toEqual(['stored', 'show', 'user {"id":"u1","name":"阿青","levelKey":null,"isActive":true}']);
    await vi.advanceTimersByTimeAsync(60000);
    expect(h.polls).toHaveLength(2);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each<[string, AuthPollResponse | 'fail']>([
    ['a failed request', 'fail'],
    ['an unknown status', { status: 'pending' }],
    ['completed without a user', { status: 'completed', token: 't' }],
    ['completed with a user lacking a string sub', { status: 'completed', user: { sub: 7 as never, name: 'x' }, token: 't' }],
  ])('keeps polling after %s', async (_case, answer) => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(2000);
    await (answer === 'fail' ? h.polls[0].fail() : h.polls[0].answer(answer));
    await vi.advanceTimersByTimeAsync(2000);
    expect(h.polls).toHaveLength(2);
    expect(h.log).not.toContain('waiting false');
    h.flow.dispose();
  });

  it('ends on expired with the window shown and no user; a new press starts afresh with a new state', async () => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(4000);
    await h.polls[0].answer({ status: 'expired' });
    await h.polls[1].answer(COMPLETED); // a later answer of the ended attempt
    expect(h.log.slice(3)).toEqual(['waiting false', 'show']);
    h.flow.start();
    await vi.advanceTimersByTimeAsync(2000);
    expect(h.polls.at(-1)!.state).toBe('state2');
    h.flow.dispose();
  });

  it('takes the first ending answer only, when polls overlap', async () => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(6000);
    await h.polls[2].answer(COMPLETED);
    await h.releaseToken();
    await h.polls[0].answer({ ...COMPLETED, token: 'tok-late' });
    await h.polls[1].answer({ status: 'expired' });
    expect(h.log.filter((line) => /^(storing|user|show)/.test(line))).toHaveLength(3);
    expect(h.polls.every((poll) => poll.signal.aborted)).toBe(true);
  });

  it('aborts a poll left unanswered for 10 s', async () => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(2000 + POLL_TIMEOUT_MS - 1);
    expect(h.polls[0].signal.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.polls[0].signal.aborted).toBe(true);
    h.flow.dispose();
  });

  it('ends an attempt the server forgot as expired after 10 minutes', async () => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(ATTEMPT_LIMIT_MS);
    expect(h.log.slice(-2)).toEqual(['waiting false', 'show']);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ['the address cannot be opened', { opens: false }, 5],
    ['the base is plain HTTP off this machine', { base: 'http://10.0.0.9/api' }, 3],
  ])('ends at once when %s', async (_case, options, steps) => {
    const h = harness(options);
    h.flow.start();
    await h.settle();
    expect(h.log.slice(-2)).toEqual(['waiting false', 'show']);
    expect(h.log).toHaveLength(steps);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('stops polling and aborts polls in flight when the screen goes', async () => {
    const h = harness();
    h.flow.start();
    await vi.advanceTimersByTimeAsync(2000);
    h.flow.dispose();
    expect(h.polls[0].signal.aborted).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
    await h.polls[0].answer(COMPLETED);
    expect(h.log.filter((line) => line.startsWith('user'))).toEqual([]);
  });
});

describe('sign-in state', () => {
  it('is the time in base 36 and 25 random base-36 characters', () => {
    const state = makeSignInState(1_700_000_000_000);
    expect(state.startsWith((1_700_000_000_000).toString(36))).toBe(true);
    expect(state.slice(-RANDOM_CHARACTERS)).toMatch(/^[0-9a-z]{25}$/);
    expect(makeSignInState()).not.toBe(makeSignInState());
  });

  it('draws bytes again rather than favour low digits', () => {
    let calls = 0;
    const state = makeSignInState(0, (bytes) => {
      if (calls++ === 0) bytes.fill(252);
      else bytes.forEach((_, i) => (bytes[i] = i));
    });
    expect(state).toBe('0' + '0123456789abcdefghijklmno');
  });
});
