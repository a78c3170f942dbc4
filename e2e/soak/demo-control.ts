// The soak's stream of demo-control events, written straight into the
// reference server's data file as its demo command does (the running server
// reads events back from the file), without starting a process for each.
// A pool of the team's tasks moves through the lead's hands, one step per
// event: given to the lead, its status changed, its deadline warned, and
// given back to its member. No task is created, so the data keeps its size.
import { openDatabase, type Database } from '../../server/src/db/database';
import { TaskService } from '../../server/src/domain/taskService';
import { atLocalTime } from '../../server/src/domain/time';
import type { TaskStatus } from '../../server/src/domain/types';
import { createStores, type Stores } from '../../server/src/store/stores';

export type DemoStep = 'assign' | 'status' | 'deadline' | 'reassign';
const STEPS: DemoStep[] = ['assign', 'status', 'deadline', 'reassign'];
const STATUSES: TaskStatus[] = ['TODO', 'DOING', 'BLOCKED'];

export interface DemoEvent {
  step: DemoStep;
  taskId: string;
  /** What went wrong, when the service refused the step. */
  refused?: string;
}

export interface DemoControl {
  /** Makes the next event of the cycle. */
  next(): DemoEvent;
  close(): void;
}

interface PoolTask {
  id: string;
  owner: string;
}

/** The open tasks of the lead's group that members hold, `size` of them. */
function taskPool(stores: Stores, leadId: string, size: number): PoolTask[] {
  const lead = stores.users.get(leadId)!;
  const members = new Set(
    stores.users
      .list(10_000)
      .filter((user) => user.groupKey === lead.groupKey && user.id !== leadId)
      .map((user) => user.id),
  );
  return stores.tasks
    .list({ assigneeId: undefined, excludeArchived: true, limit: 100_000, offset: 0 })
    .tasks.filter((task) => task.assigneeId && members.has(task.assigneeId) && STATUSES.includes(task.status))
    .slice(0, size)
    .map((task) => ({ id: task.id, owner: task.assigneeId! }));
}

export function startDemoControl(dataFile: string, leadLogin: string, poolSize = 8): DemoControl {
  const db: Database = openDatabase(dataFile);
  const stores = createStores(db);
  const service = new TaskService(stores, () => new Date(), () => {});
  const leadId = stores.users.resolve(leadLogin)!.id;
  const pool = taskPool(stores, leadId, poolSize);
  if (pool.length === 0) throw new Error(`no task of ${leadLogin}'s group to move`);
  let count = 0;

  const run = (step: DemoStep, task: PoolTask, serial: number): void => {
    const current = stores.tasks.get(task.id)!;
    switch (step) {
      case 'assign':
        service.assign(task.id, leadId, null);
        return;
      case 'status':
        service.forceStatus(task.id, STATUSES.find((status) => status !== current.status)!, null);
        return;
      case 'deadline':
        // A warning is given once per task and due date: each one moves the date by a minute.
        service.warnDeadline(task.id, atLocalTime(new Date(), 1, 8, serial % 600).toISOString());
        return;
      case 'reassign':
        service.assign(task.id, task.owner, null);
        return;
    }
  };

  return {
    next() {
      const serial = count++;
      const step = STEPS[serial % STEPS.length]!;
      const task = pool[Math.floor(serial / STEPS.length) % pool.length]!;
      try {
        run(step, task, serial);
        return { step, taskId: task.id };
      } catch (error) {
        return { step, taskId: task.id, refused: error instanceof Error ? error.message : String(error) };
      }
    },
    close: () => db.close(),
  };
}
