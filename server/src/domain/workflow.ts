import { DAY_MS } from './time.js';
import type { Task, TaskEvent, TaskStatus, TaskType } from './types.js';

const REVIEW_CAPABLE: ReadonlySet<TaskType> = new Set(['TECH_BIZ', 'TECH_INFRA']);

type Target = TaskStatus | ((task: Task) => TaskStatus);

const TRANSITIONS: Record<TaskStatus, Partial<Record<TaskEvent, Target>>> = {
  TODO: { START: 'DOING', BLOCK: 'BLOCKED' },
  DOING: { COMPLETE: 'DONE', SUBMIT_REVIEW: 'REVIEW', BLOCK: 'BLOCKED' },
  // Unblocking returns a task to where it was: running when it had been started.
  BLOCKED: { UNBLOCK: (task) => (task.startedAt ? 'DOING' : 'TODO'), START: 'DOING' },
  REVIEW: { APPROVE_REVIEW: 'DONE', REJECT_REVIEW: 'DOING' },
  DONE: {},
};

export const allowedEvents = (task: Task): TaskEvent[] =>
  (Object.keys(TRANSITIONS[task.status]) as TaskEvent[]).filter(
    (event) => event !== 'SUBMIT_REVIEW' || REVIEW_CAPABLE.has(task.taskType),
  );

export type TransitionOutcome =
  | { ok: true; changes: Partial<Task> & { status: TaskStatus } }
  | { ok: false; reason: string };

/** Works out what an event does to a task at `now`, or why it may not happen. */
export function applyTransition(task: Task, event: TaskEvent, now: Date): TransitionOutcome {
  if (!allowedEvents(task).includes(event)) {
    return { ok: false, reason: `${event} is not allowed for a ${task.taskType} task in status ${task.status}` };
  }
  const target = TRANSITIONS[task.status][event]!;
  const status = typeof target === 'function' ? target(task) : target;
  const changes: Partial<Task> & { status: TaskStatus } = { status };
  if (status === 'DOING' && !task.startedAt) changes.startedAt = now.toISOString();
  if (status === 'DONE') {
    changes.completedAt = now.toISOString();
    changes.actualDays = task.startedAt ? spentDays(task.startedAt, now) : null;
  }
  return { ok: true, changes };
}

/** Whole and half days from the start to `now`, at least half a day. */
export function spentDays(startedAt: string, now: Date): number {
  const days = (now.getTime() - Date.parse(startedAt)) / DAY_MS;
  return Math.max(0.5, Math.round(days * 2) / 2);
}

/** The event that moves a task from its status to `target`, if there is one. */
export function eventFor(task: Task, target: TaskStatus): TaskEvent | undefined {
  return allowedEvents(task).find((event) => {
    const to = TRANSITIONS[task.status][event]!;
    return (typeof to === 'function' ? to(task) : to) === target;
  });
}
