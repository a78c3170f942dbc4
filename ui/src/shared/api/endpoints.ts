// One typed function for every call the program makes to the project server.
// Features call these, never `fetchApi` with a path of their own, so every
// identifier is percent-encoded and every body has its record's shape.
import { apiPath } from './api-path';
import { ApiAddressError } from './errors';
import { isAllowedServerAddress } from '../storage/server-address-policy';
import { fetchApi as defaultFetchApi, postApi as defaultPostApi, type ApiClient } from './client';
import {
  listData,
  type AuthPollResponse,
  type BriefingResponse,
  type ChatResponse,
  type CheckinStatusResponse,
  type ConfirmActionResponse,
  type Feature,
  type HandoffResponse,
  type ListResponse,
  type PendingAction,
  type Task,
  type User,
} from './records';

/** How long a chat reply may take before it counts as failed. */
export const CHAT_BOUND_MS = 120_000;

export type TransitionEvent = 'START' | 'COMPLETE' | 'SUBMIT_REVIEW' | 'APPROVE_REVIEW' | 'REJECT_REVIEW' | 'BLOCK' | 'UNBLOCK';

export interface TransitionBody {
  event: TransitionEvent;
  triggeredBy: string;
  note?: string;
}

export interface HeartbeatBody {
  userId: string;
  isActive: boolean;
  idleSeconds: number;
  version: string | null;
  platform: string;
}

export interface CheckinBody {
  userId: string;
  did: string;
  doing: string;
  blockers: string | null;
  mood: number;
}

const isRecordWithId = (value: unknown): boolean =>
  typeof value === 'object' && value !== null && typeof (value as { id?: unknown }).id === 'string';

/** The records of a list answer; records without a string `id` are dropped. */
function records<T>(answer: ListResponse<T> | null | undefined): T[] {
  return listData(answer).filter(isRecordWithId);
}

export function createEndpoints({ fetchApi, postApi }: ApiClient, { chatBoundMs = CHAT_BOUND_MS } = {}) {
  return {
    listMyTasks: async (userId: string, signal?: AbortSignal): Promise<Task[]> =>
      records(
        await fetchApi<ListResponse<Task>>(apiPath`/tasks?pageSize=5000&assigneeId=${userId}&excludeArchived=true`, { signal }),
      ),
    listAllTasks: async (signal?: AbortSignal): Promise<Task[]> =>
      records(await fetchApi<ListResponse<Task>>('/tasks?pageSize=5000&excludeArchived=true', { signal })),
    transitionTask: (taskId: string, body: TransitionBody) => postApi<unknown>(apiPath`/tasks/${taskId}/transition`, body),
    proposeEstimate: (taskId: string, body: { estimatedDays: number; proposedBy: string }) =>
      postApi<unknown>(apiPath`/tasks/${taskId}/estimate-propose`, body),
    confirmEstimate: (taskId: string, body: { accept: boolean; confirmedBy: string }) =>
      postApi<unknown>(apiPath`/tasks/${taskId}/estimate-confirm`, body),
    listFeatures: async (): Promise<Feature[]> =>
      listData(await fetchApi<ListResponse<Feature>>('/features?pageSize=100&excludeArchived=true')),
    listUsers: async (): Promise<User[]> => records(await fetchApi<ListResponse<User>>('/users?pageSize=100')),
    /** The user's record, or null when the answer has no `id`. */
    getUser: async (userId: string): Promise<User | null> => {
      const user = await fetchApi<unknown>(apiPath`/users/${userId}`);
      return isRecordWithId(user) ? (user as User) : null;
    },
    sendHeartbeat: (body: HeartbeatBody) => postApi<unknown>('/pet/heartbeat', body),
    confirmAction: (userId: string, action: Pick<PendingAction, 'toolName' | 'args'>) =>
      postApi<ConfirmActionResponse>('/pet/confirm-action', {
        userId,
        pendingAction: { toolName: action.toolName, args: action.args },
      }),
    /**
     * One attempt only, under the caller's signal and a bound of its own: a
     * reply may take longer than the usual timer, and a repeat after a
     * dropped connection would deliver the message twice.
     */
    sendChat: (userId: string, message: string, signal: AbortSignal) =>
      fetchApi<ChatResponse>('/pet/chat', {
        method: 'POST',
        body: JSON.stringify({ userId, message }),
        signal,
        boundMs: chatBoundMs,
        attempts: 'once',
      }),
    getBriefing: () => fetchApi<BriefingResponse>('/briefing/today'),
    getCheckinStatus: (userId: string) => fetchApi<CheckinStatusResponse>(apiPath`/checkin/status?userId=${userId}`),
    submitCheckin: (body: CheckinBody) => postApi<unknown>('/checkin', body),
    requestHandoff: () => postApi<HandoffResponse>('/auth/handoff', {}),
    /** Asks the server to stop taking a token the program no longer holds. */
    revokeToken: (token: string) =>
      fetchApi<unknown>('/auth/logout', { method: 'POST', body: '{}', token, attempts: 'once' }),
  };
}

export type Endpoints = ReturnType<typeof createEndpoints>;

export const endpoints: Endpoints = createEndpoints({ fetchApi: defaultFetchApi, postApi: defaultPostApi });

// --- sign-in: outside the client, against the base read at page load ---------

/** The address that starts the sign-in in the default browser. */
export function signInAddress(base: string, state: string): string {
  return `${base}/auth/feishu?state=${encodeURIComponent(state)}&redirect=${encodeURIComponent(`${base}/auth/feishu/callback`)}`;
}

/**
 * Asks whether the sign-in attempt `state` has ended: a plain GET with no
 * JSON content type, no token, no timer of its own and no retry. Fails on a
 * transport failure, a status outside 2xx or a body that is not JSON.
 */
export async function pollSignIn(
  base: string,
  state: string,
  signal: AbortSignal,
  send: typeof fetch = globalThis.fetch,
): Promise<AuthPollResponse> {
  if (!isAllowedServerAddress(base)) throw new ApiAddressError();
  const response = await send(`${base}/auth/poll?state=${encodeURIComponent(state)}`, { signal });
  if (!response.ok) throw new Error(`API ${response.status}: ${response.statusText}`);
  const answer: unknown = await response.json();
  return typeof answer === 'object' && answer !== null ? (answer as AuthPollResponse) : {};
}
