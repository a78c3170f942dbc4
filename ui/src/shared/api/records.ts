// The project server's records as the program reads them. Unknown keys are
// ignored; an optional key that is missing counts as null.

export type TaskStatus = 'TODO' | 'DOING' | 'REVIEW' | 'BLOCKED' | 'DONE';

export interface Task {
  id: string;
  title: string;
  description?: string | null;
  /** One of `TaskStatus`; other values are shown as they are. */
  status: string;
  /** `DESIGN`, `CONFIG`, `TECH_BIZ`, `TECH_INFRA`, `ART_ASSET` or another value shown as is. */
  taskType: string;
  /** Shown unchanged; `P0` and `P1` count as high priority. */
  priority: string;
  assigneeId?: string | null;
  startedAt?: string | null;
  dueDate?: string | null;
  /** ISO-8601 UTC with milliseconds and `Z`, so two values compare in time order as text. */
  completedAt?: string | null;
  estimatedDays?: number | null;
  estimatePending?: number | null;
  estimateConfirmed?: boolean;
  actualDays?: number | null;
}

export interface User {
  id: string;
  name: string;
  /** `boss` and `lead` are the manager roles. */
  levelKey?: string | null;
  level?: { name?: string } | null;
  groupKey?: string | null;
  group?: { showInWorkload?: boolean } | null;
  isActive?: boolean;
}

/** Only counted; no key is read. */
export type Feature = Record<string, unknown>;

/** An action the assistant proposes and the user must confirm. */
export interface PendingAction {
  id?: string;
  toolName: string;
  /** Passed back to the server unchanged. */
  args: Record<string, unknown>;
  humanReadable?: string;
}

export type PendingActionState = 'pending' | 'executing' | 'done' | 'failed' | 'cancelled';

/** The client's own copy of a proposed action, with its progress. */
export interface TrackedPendingAction extends PendingAction {
  state: PendingActionState;
  error?: string;
  result?: unknown;
}

export type LiveEventType = 'task.assigned' | 'task.reassigned' | 'task.statusChanged' | 'deadline.approaching';

/** One message of the live event stream; other `type` values are ignored. */
export interface LiveEvent {
  type: string;
  taskId?: string;
  taskTitle?: string;
  fromStatus?: string;
  toStatus?: string;
}

/** A list answer: a missing `data` counts as an empty list. */
export interface ListResponse<T> {
  data?: T[];
}

export function listData<T>(response: ListResponse<T> | null | undefined): T[] {
  return Array.isArray(response?.data) ? response.data : [];
}

export interface ConfirmActionResponse {
  ok?: boolean;
  error?: string;
  result?: unknown;
}

export interface ChatResponse {
  reply?: string;
  pendingActions?: PendingAction[];
}

export interface BriefingResponse {
  date?: string;
  payload?: Record<string, unknown>;
}

export interface CheckinStatusResponse {
  submitted?: boolean;
}

export interface HandoffResponse {
  state?: string;
}

export interface AuthPollResponse {
  status?: string;
  user?: { sub?: string; name?: string; levelKey?: string | null };
  token?: string;
}
