import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createPetStateStore } from '../../shared/stores/pet-state-store';
import { createTaskStore } from '../../shared/stores/task-store';
import type { Task } from '../../shared/api/records';
import { moodOf, startMoodClock } from './mood';

const task = { id: 't1' } as Task;

describe('moodOf', () => {
  it.each([
    ['two overdue tasks and 10 idle minutes', [task, task], 2, 600, 'sleepy'],
    ['three overdue tasks, idle or not', [task, task, task], 3, 600, 'anxious'],
    ['three overdue tasks, busy', [task, task, task], 3, 0, 'anxious'],
    ['no overdue task among some tasks', [task], 0, 600, 'happy'],
    ['no task at all, busy', [], 0, 0, 'neutral'],
    ['no task at all, away', [], 0, 301, 'sleepy'],
    ['one overdue task, busy', [task], 1, 10, 'neutral'],
  ] as const)('%s: %s', (_, tasks, overdueCount, idleSeconds, mood) => {
    expect(moodOf({ tasks: [...tasks], overdueCount }, idleSeconds)).toBe(mood);
  });
});

describe('the mood clock', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sets the mood at once and again every 10 s until stopped', () => {
    const pet = createPetStateStore();
    const tasks = createTaskStore();
    tasks.getState().setTasks([task, task, task], 3);
    const stop = startMoodClock(tasks, pet);
    expect(pet.getState().mood).toBe('anxious');
    tasks.getState().setTasks([task], 0);
    vi.advanceTimersByTime(9999);
    expect(pet.getState().mood).toBe('anxious');
    vi.advanceTimersByTime(1);
    expect(pet.getState().mood).toBe('happy');
    stop();
    tasks.getState().setTasks([], 0);
    vi.advanceTimersByTime(20_000);
    expect(pet.getState().mood).toBe('happy');
  });
});
