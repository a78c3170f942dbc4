import { describe, expect, it, vi } from 'vitest';
import type { Task } from '../../shared/api/records';
import { createAllTasksLoader, type AllTasksState } from './all-tasks-loader';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const TASK: Task = { id: 't1', title: 'a', status: 'DOING', taskType: 'DESIGN', priority: 'P2' };

describe('all-tasks loader', () => {
  it.each<[string, () => Promise<Task[]>, number, Partial<AllTasksState>]>([
    ['after a failed load a second request loads again', () => Promise.reject(new Error('API 500: x')), 2, { tasks: [], loaded: false, error: 'API 500: x' }],
    ['after a success it does not', () => Promise.resolve([TASK]), 1, { tasks: [TASK], loaded: true, error: null }],
    ['an empty success counts as loaded', () => Promise.resolve([]), 1, { tasks: [], loaded: true }],
  ])('%s', async (_name, answer, loads, state) => {
    const list = vi.fn(answer);
    const loader = createAllTasksLoader(list);
    loader.request();
    await settle();
    expect(loader.store.getState()).toMatchObject(state);
    loader.request();
    await settle();
    expect(list).toHaveBeenCalledTimes(loads);
  });

  it('sends one request while one is in flight', async () => {
    let answer!: (tasks: Task[]) => void;
    const list = vi.fn(() => new Promise<Task[]>((resolve) => (answer = resolve)));
    const loader = createAllTasksLoader(list);
    loader.request();
    loader.request();
    expect(loader.store.getState().loading).toBe(true);
    answer([TASK]);
    await settle();
    expect(list).toHaveBeenCalledTimes(1);
    expect(loader.store.getState()).toMatchObject({ loading: false, tasks: [TASK] });
  });

  it('drops an answer that arrives after the showing ended', async () => {
    const loader = createAllTasksLoader(() => Promise.resolve([TASK]));
    loader.request();
    loader.end();
    await settle();
    expect(loader.store.getState().tasks).toEqual([]);
  });
});
