import { addCalendarDays } from './time.js';
import type { Task } from './types.js';

/**
 * A started open task whose estimate has run out: its start moved forward by the whole
 * days of the estimate, at the same local clock time, lies before now.
 */
export function isOverdue(task: Task, now: Date): boolean {
  if (task.status === 'DONE' || !task.startedAt || !task.estimatedDays) return false;
  const expectedEnd = addCalendarDays(new Date(task.startedAt), Math.trunc(task.estimatedDays));
  return expectedEnd.getTime() < now.getTime();
}

export const isPastDue = (task: Task, now: Date): boolean =>
  task.status !== 'DONE' && task.dueDate !== null && Date.parse(task.dueDate) < now.getTime();
