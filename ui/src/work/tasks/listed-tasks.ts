// Which tasks the my-tasks panel and the to-estimate section show, and in
// what order. Both are worked out from the task store's array; the listed
// tasks are memoised on that array and the user's id, so a view that reads
// them gets the same array back until a poll or an estimate rewrites the store.
import type { Task } from '../../shared/api/records';
import { isDone, statusInfo } from '../../shared/tasks/vocabulary';

/** After the four ranked statuses. */
const UNKNOWN_RANK = 4;

const rankOf = (task: Task): number => statusInfo(task.status)?.rank ?? UNKNOWN_RANK;

/** The user's open tasks by status rank; equal ranks keep store order (the sort is stable). */
export function listTasks(tasks: readonly Task[], userId: string): Task[] {
  return tasks.filter((task) => task.assigneeId === userId && !isDone(task)).sort((a, b) => rankOf(a) - rankOf(b));
}

/** Gives the last result again while every argument is the same as last time. */
function memoiseLast<Args extends unknown[], R>(work: (...args: Args) => R): (...args: Args) => R {
  let last: { args: Args; result: R } | null = null;
  return (...args) => {
    if (last === null || args.some((arg, index) => arg !== last!.args[index])) last = { args, result: work(...args) };
    return last.result;
  };
}

export const selectListedTasks = memoiseLast(listTasks);

const isAbsent = (value: unknown): boolean => value === undefined || value === null;

/** Counted by the estimate alert: no estimate at all (0 is an estimate of sorts, so it is not counted). */
export const countUnestimated = (tasks: readonly Task[]): number =>
  tasks.reduce((count, task) => count + (isAbsent(task.estimatedDays) ? 1 : 0), 0);

/** Open tasks with no estimate (absent, null or 0) and no proposal waiting, in store order. */
export const toEstimateTasks = (tasks: readonly Task[]): Task[] =>
  tasks.filter((task) => !isDone(task) && (isAbsent(task.estimatedDays) || task.estimatedDays === 0) && isAbsent(task.estimatePending));

export const selectToEstimateTasks = memoiseLast(toEstimateTasks);

/** How many estimate rows the section shows at most. */
export const ESTIMATE_ROWS = 3;
