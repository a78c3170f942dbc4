import { randomUUID } from 'node:crypto';
import { readMeta, writeMeta, type Database } from '../db/database.js';
import { atLocalTime, localDate } from '../domain/time.js';
import type { Task } from '../domain/types.js';
import { createStores } from '../store/stores.js';
import { DEMO_TASKS, type DemoTask } from './demoTasks.js';
import { ARCHIVED_FEATURE, FEATURES, GROUPS, LEVELS, PEOPLE } from './demoTeam.js';

export const DEMO_ANCHOR_KEY = 'demo_anchor';

function demoTask(spec: DemoTask, index: number, now: Date, userIds: Map<string, string>, featureIds: string[]): Task {
  const stamp = (days: number | undefined, hours: number) =>
    days === undefined ? null : atLocalTime(now, days, hours).toISOString();
  const created = stamp(-((spec.start ?? 0) + 2), 9)!;
  return {
    id: `PW-${1001 + index}`,
    title: spec.title,
    description: spec.description ?? null,
    status: spec.status,
    taskType: spec.type,
    priority: spec.priority,
    assigneeId: spec.who ? userIds.get(spec.who)! : null,
    featureId: spec.feature === undefined ? null : featureIds[spec.feature]!,
    startedAt: spec.start === undefined ? null : stamp(-spec.start, 10),
    dueDate: stamp(spec.due, 18),
    completedAt: spec.done === undefined ? null : stamp(-spec.done, 17),
    estimatedDays: spec.est ?? null,
    estimatePending: spec.pending ?? null,
    estimateConfirmed: spec.est !== undefined,
    actualDays: spec.actual ?? null,
    archived: spec.archived ?? false,
    createdAt: created,
    updatedAt: created,
  };
}

/** Fills an empty data file with the demo team, features and tasks; dates are relative to `now`. */
export function seedDemo(db: Database, now: Date): boolean {
  const stores = createStores(db);
  if (stores.users.list(1).length > 0) return false;
  db.transaction(() => {
    const at = now.toISOString();
    for (const level of LEVELS) stores.users.insertLevel(level.key, level.name);
    for (const group of GROUPS) stores.users.insertGroup(group.key, group.name, group.showInWorkload);
    const userIds = new Map<string, string>();
    for (const person of PEOPLE) {
      const id = randomUUID();
      userIds.set(person.login, id);
      stores.users.insert({ id, login: person.login, name: person.name, levelKey: person.levelKey, groupKey: person.groupKey, createdAt: at });
    }
    const featureIds = FEATURES.map((title, index) => {
      const id = `FT-${101 + index}`;
      const archived = index === ARCHIVED_FEATURE;
      stores.features.insert({ id, title, status: archived ? 'DONE' : 'ACTIVE', archived, createdAt: at });
      return id;
    });
    DEMO_TASKS.forEach((spec, index) => {
      const task = demoTask(spec, index, now, userIds, featureIds);
      stores.tasks.insert(task);
      stores.history.add(task.id, { at: task.createdAt, actorId: null, kind: 'created', detail: { assigneeId: task.assigneeId } });
    });
    writeMeta(db, DEMO_ANCHOR_KEY, localDate(now));
  })();
  return true;
}

/** Whole calendar days from one local date (YYYY-MM-DD) to another. */
function daysBetween(from: string, to: string): number {
  return Math.round((Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / 86_400_000);
}

/**
 * Moves every task date of a demo data file forward by the days since it was last anchored,
 * so that the demo looks the same on any later day (overdue stays overdue, due tomorrow stays so).
 */
export function refreshDemoDates(db: Database, now: Date): number {
  const anchor = readMeta(db, DEMO_ANCHOR_KEY);
  const today = localDate(now);
  if (!anchor || anchor === today) return 0;
  const shift = daysBetween(anchor, today);
  const move = (stamp: string | null) => {
    if (!stamp) return null;
    const moved = new Date(stamp);
    moved.setDate(moved.getDate() + shift);
    return moved.toISOString();
  };
  const rows = db.prepare('SELECT id, started_at, due_date, completed_at, created_at, updated_at FROM tasks').all() as {
    id: string;
    started_at: string | null;
    due_date: string | null;
    completed_at: string | null;
    created_at: string;
    updated_at: string;
  }[];
  const update = db.prepare(`UPDATE tasks SET started_at = ?, due_date = ?, completed_at = ?, created_at = ?, updated_at = ?
    WHERE id = ?`);
  db.transaction(() => {
    for (const row of rows) {
      update.run(move(row.started_at), move(row.due_date), move(row.completed_at), move(row.created_at), move(row.updated_at), row.id);
    }
    writeMeta(db, DEMO_ANCHOR_KEY, today);
  })();
  return shift;
}
