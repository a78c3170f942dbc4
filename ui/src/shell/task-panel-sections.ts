// What the task panel holds for a user and their tasks.
import type { Task, User } from '../shared/api/records';

const MANAGER_LEVELS = new Set(['boss', 'lead']);

/** Open tasks with no estimate and none waiting for approval. */
export function tasksToEstimate(tasks: readonly Task[]): Task[] {
  return tasks.filter(
    (task) => !task.estimatedDays && (task.estimatePending === undefined || task.estimatePending === null) && task.status !== 'DONE',
  );
}

export const isManager = (user: Pick<User, 'levelKey'> | null) => MANAGER_LEVELS.has(user?.levelKey ?? '');
