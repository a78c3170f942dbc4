import { describe, expect, it } from 'vitest';
import { openDatabase } from '../db/database.js';
import { isOverdue } from '../domain/overdue.js';
import { addCalendarDays } from '../domain/time.js';
import { createStores } from '../store/stores.js';
import { refreshDemoDates, seedDemo } from './seedDemo.js';
import { seedLarge } from './seedLarge.js';

const seededAt = new Date(2025, 2, 12, 10, 0);

function seeded() {
  const db = openDatabase(':memory:');
  seedDemo(db, seededAt);
  return { db, stores: createStores(db) };
}

const allTasks = (stores: ReturnType<typeof createStores>) =>
  stores.tasks.list({ excludeArchived: false, limit: 100_000, offset: 0 }).tasks;

describe('demo data', () => {
  it('seeds once, with overdue tasks, pending estimates, an idle and an overloaded member', () => {
    const { db, stores } = seeded();
    expect(seedDemo(db, seededAt)).toBe(false);
    const tasks = allTasks(stores);
    expect(tasks.length).toBeGreaterThanOrEqual(55);
    expect(tasks.filter((task) => isOverdue(task, seededAt)).length).toBeGreaterThanOrEqual(3);
    expect(tasks.filter((task) => task.estimatePending !== null).length).toBeGreaterThanOrEqual(3);
    const doing = (login: string) => tasks.filter((t) => t.assigneeId === stores.users.resolve(login)!.id && t.status === 'DOING').length;
    expect(doing('wanghao')).toBeGreaterThanOrEqual(5);
    expect(doing('liuyang')).toBe(0);
  });

  it('moves every task date by the calendar days since the data was anchored', () => {
    const { db, stores } = seeded();
    const before = allTasks(stores);
    const later = addCalendarDays(seededAt, 3);
    expect(refreshDemoDates(db, later)).toBe(3);
    expect(refreshDemoDates(db, later)).toBe(0);
    const after = new Map(allTasks(stores).map((task) => [task.id, task]));
    for (const task of before) {
      const moved = after.get(task.id)!;
      for (const key of ['startedAt', 'dueDate', 'completedAt'] as const) {
        expect(moved[key]).toBe(task[key] === null ? null : addCalendarDays(new Date(task[key]!), 3).toISOString());
      }
      expect(isOverdue(moved, later)).toBe(isOverdue(task, seededAt));
    }
  });

  it('tops the tasks up to a large count', () => {
    const { stores, db } = seeded();
    const added = seedLarge(db, 5000, seededAt);
    expect(allTasks(stores)).toHaveLength(5000);
    expect(added).toBe(5000 - 60);
    expect(seedLarge(db, 5000, seededAt)).toBe(0);
  });
});
