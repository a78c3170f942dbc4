// The manager overview's figures, worked out from the three lists it loads:
// progress over every task, one workload row per team member, and the
// estimates and reviews that wait for a manager.
import type { Task, User } from '../../shared/api/records';
import { numberField, textField, wholePercent } from '../../shared/tasks/task-fields';
import { statusInfo } from '../../shared/tasks/vocabulary';

export const WEEK_MS = 604800000;
export const HEAVY_DOING = 3;
export const OVERLOADED_DOING = 5;
const MIN_ACCURACY_SAMPLES = 3;

/** The chips' order, which is not the status table's. */
const CHIP_ORDER = ['TODO', 'DOING', 'BLOCKED', 'REVIEW', 'DONE'] as const;

export type UserMap = ReadonlyMap<string, User>;

export interface StatusChip {
  status: string;
  label: string;
  colour: string;
  textColour: string;
  count: number;
}

export interface Progress {
  total: number;
  done: number;
  percent: number;
  chips: StatusChip[];
}

export function progressOf(tasks: readonly Task[]): Progress {
  const counts = new Map<string, number>();
  for (const task of tasks) counts.set(task.status, (counts.get(task.status) ?? 0) + 1);
  const done = counts.get('DONE') ?? 0;
  const chips = CHIP_ORDER.filter((status) => (counts.get(status) ?? 0) > 0).map((status) => {
    const info = statusInfo(status)!;
    return { status, label: info.label, colour: info.colour, textColour: info.textColour, count: counts.get(status)! };
  });
  return { total: tasks.length, done, percent: wholePercent(done, tasks.length), chips };
}

export type WorkloadLevel = 'overloaded' | 'idle' | 'heavy' | 'normal';

const LEVEL_ORDER: Record<WorkloadLevel, number> = { overloaded: 0, idle: 1, heavy: 2, normal: 3 };

export interface WorkloadRow {
  userId: string;
  name: string;
  doing: number;
  todo: number;
  total: number;
  level: WorkloadLevel;
  doneInWeek: number;
  /** Whole percent of accurate estimates, null below three samples. */
  accuracy: number | null;
}

export interface Workload {
  rows: WorkloadRow[];
  /** Rows that are idle or overloaded. */
  warnings: number;
}

/** The user's name, else the first 8 characters of the id. */
export function displayName(userId: string, users: UserMap): string {
  const name = users.get(userId)?.name;
  return typeof name === 'string' && name !== '' ? name : userId.slice(0, 8);
}

/** A 24-character ISO-8601 UTC time stamp, the only form that compares as text in time order. */
const UTC_STAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

/** Within 20 % of the estimate, on whole numbers scaled so 3 days against 3.6 counts. */
const isAccurate = (estimated: number, actual: number) => actual * 5 - estimated * 6 <= 1e-9 * estimated;

function levelOf(doing: number, total: number): WorkloadLevel {
  if (doing === 0 && total > 0) return 'idle';
  if (doing >= OVERLOADED_DOING) return 'overloaded';
  if (doing >= HEAVY_DOING) return 'heavy';
  return 'normal';
}

export function workloadOf(tasks: readonly Task[], users: UserMap, now: number): Workload {
  const cutoff = new Date(now - WEEK_MS).toISOString();
  const counts = new Map<string, { doing: number; todo: number; total: number; doneInWeek: number; samples: number; accurate: number }>();

  for (const task of tasks) {
    const userId = task.assigneeId;
    if (typeof userId !== 'string' || userId === '' || users.get(userId)?.group?.showInWorkload !== true) continue;
    let row = counts.get(userId);
    if (!row) counts.set(userId, (row = { doing: 0, todo: 0, total: 0, doneInWeek: 0, samples: 0, accurate: 0 }));
    if (task.status !== 'DONE') {
      row.total++;
      if (task.status === 'DOING') row.doing++;
      if (task.status === 'TODO') row.todo++;
      continue;
    }
    const completedAt = task.completedAt;
    if (typeof completedAt === 'string' && UTC_STAMP.test(completedAt) && completedAt >= cutoff) row.doneInWeek++;
    const estimated = numberField(task.estimatedDays);
    const actual = numberField(task.actualDays);
    if (estimated !== null && actual !== null && estimated > 0 && actual > 0) {
      row.samples++;
      if (isAccurate(estimated, actual)) row.accurate++;
    }
  }

  const rows: WorkloadRow[] = [];
  for (const [userId, row] of counts) {
    if (row.total === 0) continue;
    rows.push({
      userId,
      name: displayName(userId, users),
      doing: row.doing,
      todo: row.todo,
      total: row.total,
      level: levelOf(row.doing, row.total),
      doneInWeek: row.doneInWeek,
      accuracy: row.samples >= MIN_ACCURACY_SAMPLES ? wholePercent(row.accurate, row.samples) : null,
    });
  }
  // Array.prototype.sort is stable: equal levels keep their first-appearance order.
  rows.sort((a, b) => LEVEL_ORDER[a.level] - LEVEL_ORDER[b.level]);
  return { rows, warnings: rows.filter((row) => row.level === 'idle' || row.level === 'overloaded').length };
}

export interface Viewer {
  id: string;
  levelKey?: string | null;
  groupKey?: string | null;
}

/**
 * The group whose estimates a lead approves: the signed-in record's, else the
 * one the user list gives for the same user (sign-in stores no group).
 */
export function viewerGroup(viewer: Viewer, users: UserMap): string | null {
  const own = viewer.groupKey;
  if (typeof own === 'string' && own !== '') return own;
  const listed = users.get(viewer.id)?.groupKey;
  return typeof listed === 'string' && listed !== '' ? listed : null;
}

/** Proposed estimates not yet approved: all of them for a boss, the own group's for anybody else. */
export function estimateApprovals(tasks: readonly Task[], users: UserMap, viewer: Viewer): Task[] {
  const pending = tasks.filter((task) => numberField(task.estimatePending) !== null && task.estimateConfirmed !== true);
  if (viewer.levelKey === 'boss') return pending;
  const group = viewerGroup(viewer, users);
  if (group === null) return [];
  return pending.filter((task) => typeof task.assigneeId === 'string' && users.get(task.assigneeId)?.groupKey === group);
}

export const reviewApprovals = (tasks: readonly Task[]): Task[] => tasks.filter((task) => task.status === 'REVIEW');

/** The assignee's name, else the first 8 characters of the id, else "-". */
export function assigneeName(task: Task, users: UserMap): string {
  const userId = textField(task.assigneeId);
  return userId === '' ? '-' : displayName(userId, users);
}

export function usersById(users: readonly User[]): Map<string, User> {
  return new Map(users.map((user) => [user.id, user]));
}

// --- local copies after an approval the server accepted -----------------------

function patchTask(tasks: readonly Task[], taskId: string, patch: (task: Task) => Task): Task[] {
  return tasks.map((task) => (task.id === taskId ? patch(task) : task));
}

/** Accept writes the pending value as the estimate (the old one stays when none is pending); reject only clears it. */
export const afterEstimateDecision = (tasks: readonly Task[], taskId: string, accept: boolean): Task[] =>
  patchTask(tasks, taskId, (task) => {
    if (!accept) return { ...task, estimatePending: null };
    const pending = numberField(task.estimatePending);
    return { ...task, estimatedDays: pending ?? task.estimatedDays, estimatePending: null, estimateConfirmed: true };
  });

export type ReviewDecision = 'APPROVE_REVIEW' | 'REJECT_REVIEW';

export const afterReviewDecision = (tasks: readonly Task[], taskId: string, event: ReviewDecision): Task[] =>
  patchTask(tasks, taskId, (task) => ({ ...task, status: event === 'APPROVE_REVIEW' ? 'DONE' : 'DOING' }));
