import type { Task, TaskEvent, User } from './types.js';
import { isManager } from './types.js';

const REVIEW_DECISIONS: ReadonlySet<TaskEvent> = new Set(['APPROVE_REVIEW', 'REJECT_REVIEW']);

export type Decision = { ok: true } | { ok: false; reason: string };

const allow: Decision = { ok: true };
const deny = (reason: string): Decision => ({ ok: false, reason });

/** Review decisions are the managers'; every other step is the assignee's or a manager's. */
export function mayTransition(actor: User, task: Task, event: TaskEvent): Decision {
  if (REVIEW_DECISIONS.has(event)) return isManager(actor) ? allow : deny('only a boss or a lead decides reviews');
  if (task.assigneeId === actor.id || isManager(actor)) return allow;
  return deny('only the assignee or a manager may move this task');
}

export function mayProposeEstimate(actor: User, task: Task): Decision {
  if (task.assigneeId === actor.id || isManager(actor)) return allow;
  return deny('only the assignee or a manager may propose an estimate');
}

/** A boss confirms any estimate; a lead only those of its own group's members. */
export function mayConfirmEstimate(actor: User, assignee: User | undefined): Decision {
  if (actor.levelKey === 'boss') return allow;
  if (actor.levelKey !== 'lead') return deny('only a boss or a lead confirms estimates');
  if (actor.groupKey && assignee?.groupKey === actor.groupKey) return allow;
  return deny("a lead confirms only the estimates of its own group's members");
}
