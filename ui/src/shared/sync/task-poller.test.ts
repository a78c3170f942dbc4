process.env.TZ = 'Asia/Shanghai';

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiStatusError } from '../api/errors';
import type { Task } from '../api/records';
import { readPollIntervalSeconds } from '../storage/settings';
import { createTaskStore } from '../stores/task-store';
import { SESSION_EXPIRED_TEXT, startTaskPoller, type TaskPoller } from './task-poller';
import { pageTimers } from './timers';
import { task, USER } from './test-tasks';

// Started long ago with a one-day estimate: overdue.
const late = (id: string) => task(id, { status: 'DOING', startedAt: '2026-01-01T09:00:00+08:00', estimatedDays: 1 });

interface PendingPoll {
  signal: AbortSignal;
  answer(tasks: Task[]): Promise<void>;
  /** Lets the answer arrive without giving the poller a turn to read it. */
  arrive(tasks: Task[]): void;
  refuse(error: Error): Promise<void>;
}

function harness(prefill: Task[] = []) {
  const store = createTaskStore();
  store.getState().setTasks(prefill, 0);
  const log: string[] = [];
  const outcomes: string[] = [];
  const polls: PendingPoll[] = [];
  const refresh = new EventTarget();
  const marks = new Map<string, string>();
  const mark = (name: string) => ({ read: () => marks.get(name) ?? null, write: (date: string) => void marks.set(name, date) });
  const settle = async () => void (await vi.advanceTimersByTimeAsync(0));
  let poller!: TaskPoller;
  const start = () => {
    poller = startTaskPoller({
      userId: USER,
      fetchTasks: (_userId, signal) =>
        new Promise<Task[]>((resolve, reject) => {
          signal.addEventListener('abort', () => reject(signal.reason));
          polls.push({
            signal,
            answer: (tasks) => (resolve(tasks), settle()),
            arrive: (tasks) => resolve(tasks),
            refuse: (error) => (reject(error), settle()),
          });
        }),
      tasks: { current: () => store.getState().tasks, set: (tasks, overdue) => (log.push(`set ${tasks.map((t) => t.id)} ${overdue}`), store.getState().setTasks(tasks, overdue)) },
      push: (text, type, kind) => log.push(`${type}${kind ? `/${kind}` : ''} ${text}`),
      setAnim: (anim) => log.push(`anim ${anim}`),
      now: () => new Date(),
      pollIntervalSeconds: readPollIntervalSeconds,
      greetMark: mark('greet'),
      remindMark: mark('remind'),
      onRefresh: (listener) => {
        refresh.addEventListener('refresh', listener);
        return () => refresh.removeEventListener('refresh', listener);
      },
      onPolled: (tasks, at) => outcomes.push(`polled ${tasks.map((t) => t.id)} at ${at.toISOString()}`),
      onPollFailed: () => outcomes.push('failed'),
      timers: pageTimers,
    });
    return poller;
  };
  return { store, log, outcomes, polls, marks, start, refresh: () => refresh.dispatchEvent(new Event('refresh')), stop: () => poller.stop() };
}

describe('task poller', () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: new Date('2026-06-01T14:00:00+08:00') });
    localStorage.clear();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it.each<[string, Task[], Task[][], string[]]>([
    ['the first poll, even over a filled store', [task('a')], [[task('a'), task('b')]], ['set a,b 0']],
    ['a poll after an empty answer', [], [[], [task('a')]], ['set  0', 'set a 0']],
    ['a task back from DONE', [], [[task('a', { status: 'DONE' }), task('b')], [task('a'), task('b')]], ['set a,b 0', 'set a,b 0']],
    ['a new task already DONE', [], [[task('a')], [task('a'), task('d', { status: 'DONE' })]], ['set a 0', 'set a,d 0']],
    ['a task of someone else', [], [[task('a')], [task('a'), task('x', { assigneeId: 'u2' })]], ['set a 0', 'set a 0']],
    [
      'two new and two overdue tasks',
      [],
      [[task('a')], [task('a'), late('n1'), late('n2')]],
      ['set a 0', 'info/urgent 📋 新任务: T-n1', 'info/urgent 📋 新任务: T-n2', 'anim alert', 'anim worried', 'set a,n1,n2 2'],
    ],
  ])('announces as it should after %s', async (_case, prefill, answers, expected) => {
    const h = harness(prefill);
    h.start();
    for (const [i, answer] of answers.entries()) {
      if (i > 0) await vi.advanceTimersByTimeAsync(30000);
      await h.polls[i].answer(answer);
    }
    expect(h.log).toEqual(expected);
    h.stop();
  });

  it.each([
    ['absent', null, 30],
    ['not a number', 'abc', 30],
    ['zero', '0', 30],
    ['negative', '-5', 30],
    ['15', '15', 15],
  ])('waits the interval from the end of a poll, with the setting %s', async (_case, setting, seconds) => {
    if (setting !== null) localStorage.setItem('pet-poll-interval', setting);
    const h = harness();
    h.start();
    await vi.advanceTimersByTimeAsync(5000);
    await h.polls[0].answer([]);
    await vi.advanceTimersByTimeAsync(seconds * 1000 - 1);
    expect(h.polls).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.polls).toHaveLength(2);
    h.stop();
  });

  it('keeps the store and polls on after failures, and bounds a hung poll at 60 s', async () => {
    const h = harness();
    h.start();
    await h.polls[0].answer([task('a')]);
    await vi.advanceTimersByTimeAsync(30000);
    await h.polls[1].refuse(new ApiStatusError(500, 'db down'));
    expect(h.store.getState().tasks.map((t) => t.id)).toEqual(['a']);
    await vi.advanceTimersByTimeAsync(30000);
    expect(h.polls).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(60000);
    expect(h.polls[2].signal.aborted).toBe(true);
    expect(console.warn).toHaveBeenLastCalledWith('Poll failed:', expect.objectContaining({ name: 'PollTimeoutError' }));
    await vi.advanceTimersByTimeAsync(30000);
    expect(h.polls).toHaveLength(4);
    h.stop();
  });

  it('warns once per run of refused polls and signs nobody out', async () => {
    const h = harness();
    h.start();
    for (const outcome of ['401', '401', 'ok', '401', '500', '401']) {
      const poll = h.polls.at(-1)!;
      await (outcome === 'ok' ? poll.answer([]) : poll.refuse(new ApiStatusError(Number(outcome), 'x')));
      await vi.advanceTimersByTimeAsync(30000);
    }
    expect(h.log.filter((line) => line === `warn ${SESSION_EXPIRED_TEXT}`)).toHaveLength(2);
    h.stop();
  });

  it('drops the answer of a poll outrun by a refresh, and of one that arrives after stop', async () => {
    const h = harness();
    h.start();
    await h.polls[0].answer([task('a')]);
    await vi.advanceTimersByTimeAsync(30000);
    h.refresh();
    expect(h.polls[1].signal.aborted).toBe(true);
    await h.polls[2].answer([task('a'), task('b')]);
    await h.polls[1].answer([task('a')]); // too late: its request was cancelled
    expect(h.log).toEqual(['set a 0', 'info/urgent 📋 新任务: T-b', 'anim alert', 'set a,b 0']);
    await vi.advanceTimersByTimeAsync(30000);
    h.polls[3].arrive([task('a')]); // arrived, but a refresh comes before it is read
    h.refresh();
    await h.polls[4].answer([task('a'), task('b')]);
    expect(h.log).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(30000);
    h.stop();
    await h.polls[5].answer([task('a'), task('b'), task('c')]);
    expect(h.log).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(120000);
    expect(h.polls).toHaveLength(6);
  });

  it('reports each poll that ends: its own tasks and time, or its failure; not one outrun', async () => {
    const h = harness();
    h.start();
    await h.polls[0].answer([task('a'), task('x', { assigneeId: 'u2' })]);
    await vi.advanceTimersByTimeAsync(30000);
    await h.polls[1].refuse(new ApiStatusError(502, 'bad gateway'));
    await vi.advanceTimersByTimeAsync(30000);
    h.refresh();
    await h.polls[3].answer([]);
    await h.polls[2].refuse(new Error('too late'));
    expect(h.outcomes).toEqual(['polled a at 2026-06-01T06:00:00.000Z', 'failed', 'polled  at 2026-06-01T06:01:00.000Z']);
    h.stop();
  });

  it('keeps one chain however many refreshes arrive', async () => {
    const h = harness();
    h.start();
    await h.polls[0].answer([]);
    for (let i = 0; i < 5; i++) h.refresh();
    expect(h.polls.slice(1, 5).every((poll) => poll.signal.aborted)).toBe(true);
    await h.polls[5].answer([]);
    for (let interval = 1; interval <= 3; interval++) {
      await vi.advanceTimersByTimeAsync(30000);
      expect(h.polls).toHaveLength(6 + interval);
      await h.polls.at(-1)!.answer([]);
    }
    expect(vi.getTimerCount()).toBe(1);
    h.stop();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('greets only on the first successful poll: a start at 07:59 brings no greeting at 08:00', async () => {
    vi.setSystemTime(new Date('2026-06-01T07:59:00+08:00'));
    const h = harness();
    h.start();
    await h.polls[0].answer([]);
    await vi.advanceTimersByTimeAsync(60000);
    await h.polls[1].answer([]);
    expect(h.log.filter((line) => line.includes('早上好'))).toEqual([]);
    h.stop();
  });
});
