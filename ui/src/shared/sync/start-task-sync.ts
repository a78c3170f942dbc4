// Wires task synchronisation to the page: the stores, the server, the host
// and the page's timers. The shell calls this once and keeps the returned stop.
// The confirm-bubble store is passed in, since it belongs to the bubbles.
import { authToken } from '../api/auth-token';
import { endpoints } from '../api/endpoints';
import { connectLiveEvents } from '../api/live-events';
import { app } from '../host/app-info';
import { onRefreshTasks } from '../signals';
import {
  readLastGreetDate,
  readLastRemindDate,
  readPollIntervalSeconds,
  writeLastGreetDate,
  writeLastRemindDate,
} from '../storage/settings';
import { useNoticeQueue, type NoticeKind, type NoticeType } from '../stores/notice-queue';
import { usePetStateStore } from '../stores/pet-state-store';
import { useTaskStore } from '../stores/task-store';
import { useSyncStatus } from '../stores/sync-status-store';
import { useUserStore } from '../stores/user-store';
import { platformOf, startHeartbeat } from './heartbeat';
import type { ConfirmQuestion } from '../stores/confirm-question';
import { ASSIGNMENT_QUESTION_PREFIX, reactToLiveEvent } from './live-reactions';
import { startLiveStream } from './live-stream';
import { startSyncLifecycle } from './sync-lifecycle';
import { showCachedTasks } from './show-cached-tasks';
import { pageTaskCache } from './task-cache';
import { startTaskPoller } from './task-poller';
import { pageTimers } from './timers';

export interface ConfirmQuestions {
  getState(): { bubble: { id: string } | null; show(question: ConfirmQuestion): void; dismiss(): void };
}

const push = (text: string, type: NoticeType, kind?: NoticeKind) => useNoticeQueue.getState().push(text, type, kind);
const setAnim = (anim: 'alert' | 'worried') => usePetStateStore.getState().setAnim(anim);

export function startTaskSync(confirm: ConfirmQuestions): () => void {
  const platform = platformOf(typeof navigator === 'undefined' ? '' : `${navigator.platform} ${navigator.userAgent}`);
  return startSyncLifecycle({
    users: useUserStore,
    readToken: () => authToken.read(),
    startPoller: (userId, onPolled) => {
      showCachedTasks(userId);
      return startTaskPoller({
        userId,
        fetchTasks: endpoints.listMyTasks,
        tasks: { current: () => useTaskStore.getState().tasks, set: (tasks, overdue) => useTaskStore.getState().setTasks(tasks, overdue) },
        push,
        setAnim,
        now: () => new Date(),
        pollIntervalSeconds: readPollIntervalSeconds,
        greetMark: { read: readLastGreetDate, write: writeLastGreetDate },
        remindMark: { read: readLastRemindDate, write: writeLastRemindDate },
        onRefresh: onRefreshTasks,
        onPolled: (tasks, at) => {
          pageTaskCache.save(userId, tasks, at.getTime());
          useSyncStatus.getState().succeeded(at.getTime());
          onPolled();
        },
        onPollFailed: () => useSyncStatus.getState().failed(),
        timers: pageTimers,
      });
    },
    startHeartbeat: (userId) =>
      startHeartbeat({
        userId,
        idleSeconds: () => usePetStateStore.getState().idleSeconds,
        version: app.getVersion,
        platform,
        send: endpoints.sendHeartbeat,
        timers: pageTimers,
      }),
    startStream: (userId) =>
      startLiveStream({
        userId,
        connect: (id, handlers) => connectLiveEvents(id, handlers),
        onEvent: (event) => reactToLiveEvent(event, { push, setAnim, ask: (question) => confirm.getState().show(question) }),
        timers: pageTimers,
      }),
    forgetUser: () => {
      useTaskStore.getState().setTasks([], 0);
      useSyncStatus.getState().reset();
      if (confirm.getState().bubble?.id.startsWith(ASSIGNMENT_QUESTION_PREFIX)) confirm.getState().dismiss();
    },
    push,
    timers: pageTimers,
    now: () => Date.now(),
  });
}
