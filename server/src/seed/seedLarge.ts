import type { Database } from '../db/database.js';
import { atLocalTime } from '../domain/time.js';
import { PRIORITIES, TASK_STATUSES, TASK_TYPES, type Task } from '../domain/types.js';
import { createStores } from '../store/stores.js';
import { seededRandom } from './seededRandom.js';

/** Adds generated tasks until the data file holds at least `count`; answers how many it added. */
export function seedLarge(db: Database, count: number, now: Date): number {
  const stores = createStores(db);
  const existing = stores.tasks.list({ excludeArchived: false, limit: 1, offset: 0 }).total;
  const users = stores.users.list(10_000).filter((user) => user.levelKey === 'member');
  if (existing >= count || users.length === 0) return 0;
  const random = seededRandom(count);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)]!;
  db.transaction(() => {
    for (let n = existing; n < count; n++) {
      const status = pick(TASK_STATUSES);
      const started = status === 'TODO' ? null : atLocalTime(now, -Math.floor(random() * 20), 10).toISOString();
      const created = atLocalTime(now, -30, 9).toISOString();
      const estimate = Math.ceil(random() * 12) / 2;
      const task: Task = {
        id: stores.tasks.nextId(),
        title: `批量任务 #${n + 1}`,
        description: random() < 0.5 ? `生成的任务，用于压力测试（第 ${n + 1} 个）。` : null,
        status,
        taskType: pick(TASK_TYPES),
        priority: pick(PRIORITIES),
        assigneeId: pick(users).id,
        featureId: null,
        startedAt: started,
        dueDate: random() < 0.6 ? atLocalTime(now, Math.floor(random() * 20) - 5, 18).toISOString() : null,
        completedAt: status === 'DONE' ? atLocalTime(now, -Math.floor(random() * 10), 17).toISOString() : null,
        estimatedDays: estimate,
        estimatePending: null,
        estimateConfirmed: true,
        actualDays: status === 'DONE' ? Math.ceil(random() * 14) / 2 : null,
        archived: false,
        createdAt: created,
        updatedAt: created,
      };
      stores.tasks.insert(task);
    }
  })();
  return count - existing;
}
