import { openDatabase } from '../db/database.js';
import { ServiceError } from '../domain/errors.js';
import { STATUS_LABELS } from '../domain/labels.js';
import { TaskService } from '../domain/taskService.js';
import { atLocalTime, systemClock } from '../domain/time.js';
import { TASK_STATUSES, type TaskStatus } from '../domain/types.js';
import { createStores, type Stores } from '../store/stores.js';
import { DEMO_USAGE } from './demoUsage.js';

function userId(stores: Stores, who: string | undefined): string {
  const user = who ? stores.users.resolve(who) : undefined;
  if (!user) throw new ServiceError('not-found', `no user with login or id "${who ?? ''}"`);
  return user.id;
}

function list(stores: Stores, who: string | undefined): void {
  const assigneeId = who ? userId(stores, who) : undefined;
  const names = new Map(stores.users.list(10_000).map((user) => [user.id, user.login]));
  for (const task of stores.tasks.list({ assigneeId, excludeArchived: true, limit: 100_000, offset: 0 }).tasks) {
    if (task.status === 'DONE') continue;
    const owner = task.assigneeId ? names.get(task.assigneeId) : '-';
    console.log(`${task.id}\t${task.status.padEnd(7)}\t${task.priority}\t${owner}\t${task.title}`);
  }
}

/** Runs one demo command against the data file; answers the process exit code. */
export function runDemo(dataFile: string, args: string[]): number {
  const [verb, first, second] = args;
  const db = openDatabase(dataFile);
  try {
    const stores = createStores(db);
    const service = new TaskService(stores, systemClock, () => {});
    switch (verb) {
      case 'list':
        list(stores, first);
        return 0;
      case 'assign': {
        const task = service.create({ title: second ?? '演示任务：整理本周周报', taskType: 'DESIGN', priority: 'P1', assigneeId: userId(stores, first) }, null);
        console.log(`Created ${task.id} 《${task.title}》 for ${first}.`);
        return 0;
      }
      case 'reassign': {
        const task = service.assign(first ?? '', userId(stores, second), null);
        console.log(`${task.id} 《${task.title}》 now belongs to ${second}.`);
        return 0;
      }
      case 'status': {
        const status = second?.toUpperCase() as TaskStatus;
        if (!TASK_STATUSES.includes(status)) throw new ServiceError('invalid', `status must be one of ${TASK_STATUSES.join(', ')}`);
        const task = service.forceStatus(first ?? '', status, null);
        console.log(`${task.id} 《${task.title}》 is now ${STATUS_LABELS[task.status]}.`);
        return 0;
      }
      case 'deadline': {
        const task = service.warnDeadline(first ?? '', atLocalTime(new Date(), 1, 18).toISOString());
        console.log(`${task.id} 《${task.title}》 is due ${task.dueDate}; the assignee was warned.`);
        return 0;
      }
      default:
        console.error(DEMO_USAGE);
        return 2;
    }
  } catch (error) {
    if (!(error instanceof ServiceError)) throw error;
    console.error(error.message);
    return 1;
  } finally {
    db.close();
  }
}
