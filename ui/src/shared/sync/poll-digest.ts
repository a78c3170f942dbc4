// What one poll's answer means against the store it replaces: the user's own
// tasks, how many are overdue, and which are new (an id the store did not
// hold, not DONE).
import type { Task } from '../api/records';
import { countOverdue } from '../tasks/overdue';

export interface PollDigest {
  tasks: Task[];
  overdue: number;
  fresh: Task[];
}

export function digestPoll(answer: readonly Task[], userId: string, before: readonly Task[], now: Date): PollDigest {
  const tasks = answer.filter((task) => task.assigneeId === userId);
  const known = new Set(before.map((task) => task.id));
  return {
    tasks,
    overdue: countOverdue(tasks, now),
    fresh: tasks.filter((task) => !known.has(task.id) && task.status !== 'DONE'),
  };
}
