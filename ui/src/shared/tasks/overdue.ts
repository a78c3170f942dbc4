// A task is overdue when it is open, started, has a non-zero estimate, and its
// expected end lies before now. The end is the start in local time moved
// forward by the whole days of the estimate as calendar days at the same clock
// time, so a daylight-saving change does not shift it by an hour; the
// fraction is dropped (0.5 ends at the start itself).
import type { Task } from '../api/records';

export type OverdueFields = Pick<Task, 'status' | 'startedAt' | 'estimatedDays'>;

export function expectedEnd(task: OverdueFields): Date | null {
  const { startedAt, estimatedDays } = task;
  if (typeof startedAt !== 'string' || startedAt === '') return null;
  if (typeof estimatedDays !== 'number' || !Number.isFinite(estimatedDays) || estimatedDays === 0) return null;
  const end = new Date(startedAt);
  if (Number.isNaN(end.getTime())) return null;
  end.setDate(end.getDate() + Math.trunc(estimatedDays));
  return end;
}

export function isOverdue(task: OverdueFields, now: Date): boolean {
  if (task.status === 'DONE') return false;
  const end = expectedEnd(task);
  return end !== null && end.getTime() < now.getTime();
}

export const countOverdue = (tasks: readonly OverdueFields[], now: Date): number =>
  tasks.reduce((count, task) => count + (isOverdue(task, now) ? 1 : 0), 0);
