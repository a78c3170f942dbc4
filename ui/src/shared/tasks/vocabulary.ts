// The words every work panel uses for tasks: statuses with their labels,
// colours and order, the transitions a user may ask for in each status, task
// types, priorities and manager roles. A code outside these tables is shown
// as it stands, with no label, colour or action.
import type { TransitionEvent } from '../api/endpoints';
import type { Task, TaskStatus } from '../api/records';

interface StatusInfo {
  label: string;
  /** For dots, bars, chips and tracks; the same for both palettes. */
  colour: string;
  /** For text drawn in the status's colour: a variant that reads on the current palette. */
  textColour: string;
  /** Place in the my-tasks order; DONE is not listed. */
  rank: number | null;
}

const STATUSES: Record<TaskStatus, StatusInfo> = {
  TODO: { label: '待办', colour: '#94a3b8', textColour: 'var(--status-todo-text)', rank: 3 },
  DOING: { label: '进行中', colour: '#3b82f6', textColour: 'var(--status-doing-text)', rank: 0 },
  REVIEW: { label: '评审中', colour: '#8b5cf6', textColour: 'var(--status-review-text)', rank: 1 },
  BLOCKED: { label: '阻塞', colour: '#ef4444', textColour: 'var(--status-blocked-text)', rank: 2 },
  DONE: { label: '完成', colour: '#10b981', textColour: 'var(--status-done-text)', rank: null },
};

const isKnownStatus = (status: string): status is TaskStatus => Object.hasOwn(STATUSES, status);

export const statusInfo = (status: string): StatusInfo | null => (isKnownStatus(status) ? STATUSES[status] : null);

/** The status's label, or the code itself when it is not one of the five. */
export const statusText = (status: string): string => statusInfo(status)?.label ?? status;

export const isDone = (task: Pick<Task, 'status'>): boolean => task.status === 'DONE';

export interface TransitionChoice {
  event: TransitionEvent;
  label: string;
}

const TRANSITIONS: Record<TaskStatus, (TransitionChoice & { reviewOnly?: true })[]> = {
  TODO: [
    { event: 'START', label: '开始' },
    { event: 'BLOCK', label: '阻塞' },
  ],
  DOING: [
    { event: 'COMPLETE', label: '完成' },
    { event: 'SUBMIT_REVIEW', label: '提审', reviewOnly: true },
    { event: 'BLOCK', label: '阻塞' },
  ],
  BLOCKED: [
    { event: 'UNBLOCK', label: '解除阻塞' },
    { event: 'START', label: '直接开始' },
  ],
  REVIEW: [
    { event: 'APPROVE_REVIEW', label: '通过' },
    { event: 'REJECT_REVIEW', label: '打回' },
  ],
  DONE: [],
};

const TASK_TYPES: Record<string, string> = {
  DESIGN: '策划',
  CONFIG: '配置',
  TECH_BIZ: '业务',
  TECH_INFRA: '基础',
  ART_ASSET: '美术',
};

const REVIEW_TYPES = new Set(['TECH_BIZ', 'TECH_INFRA']);

export const isReviewCapable = (taskType: string): boolean => REVIEW_TYPES.has(taskType);

/** The transitions the user may request for the task, in button order. */
export function transitionsFor(task: Pick<Task, 'status' | 'taskType'>): TransitionChoice[] {
  if (!isKnownStatus(task.status)) return [];
  return TRANSITIONS[task.status]
    .filter((choice) => !choice.reviewOnly || isReviewCapable(task.taskType))
    .map(({ event, label }) => ({ event, label }));
}

/** The task type's short label, or the value itself. */
export const taskTypeText = (taskType: string): string => (Object.hasOwn(TASK_TYPES, taskType) ? TASK_TYPES[taskType] : taskType);

export const isHighPriority = (priority: string | null | undefined): boolean => priority === 'P0' || priority === 'P1';

export const isManager = (levelKey: string | null | undefined): boolean => levelKey === 'boss' || levelKey === 'lead';
