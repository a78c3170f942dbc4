export const TASK_STATUSES = ['TODO', 'DOING', 'REVIEW', 'BLOCKED', 'DONE'] as const;
export type TaskStatus = (typeof TASK_STATUSES)[number];

export const TASK_EVENTS = ['START', 'COMPLETE', 'SUBMIT_REVIEW', 'APPROVE_REVIEW', 'REJECT_REVIEW', 'BLOCK', 'UNBLOCK'] as const;
export type TaskEvent = (typeof TASK_EVENTS)[number];

export const TASK_TYPES = ['DESIGN', 'CONFIG', 'TECH_BIZ', 'TECH_INFRA', 'ART_ASSET'] as const;
export type TaskType = (typeof TASK_TYPES)[number];

export const PRIORITIES = ['P0', 'P1', 'P2', 'P3'] as const;
export type Priority = (typeof PRIORITIES)[number];

export type LevelKey = 'boss' | 'lead' | 'member';

/** A task as it goes over the wire. */
export interface Task {
  id: string;
  title: string;
  description: string | null;
  status: TaskStatus;
  taskType: TaskType;
  priority: Priority;
  assigneeId: string | null;
  featureId: string | null;
  startedAt: string | null;
  dueDate: string | null;
  completedAt: string | null;
  estimatedDays: number | null;
  estimatePending: number | null;
  estimateConfirmed: boolean;
  actualDays: number | null;
  archived: boolean;
  createdAt: string;
  updatedAt: string;
}

export interface User {
  id: string;
  login: string;
  name: string;
  levelKey: string | null;
  level: { key: string; name: string } | null;
  groupKey: string | null;
  group: { key: string; name: string; showInWorkload: boolean } | null;
  isActive: boolean;
}

export interface Feature {
  id: string;
  title: string;
  status: string;
  archived: boolean;
  createdAt: string;
}

export type LiveEvent =
  | { type: 'task.assigned' | 'task.reassigned' | 'deadline.approaching'; taskId: string; taskTitle: string }
  | { type: 'task.statusChanged'; taskId: string; taskTitle: string; fromStatus: TaskStatus; toStatus: TaskStatus };

export const isManager = (user: Pick<User, 'levelKey'>): boolean => user.levelKey === 'boss' || user.levelKey === 'lead';
