// The panel's actions wired to the page's server client, stores and signals.
import { endpoints } from '../../shared/api/endpoints';
import { openWebConsole } from '../../shared/api/web-console';
import { sendRefreshTasks } from '../../shared/signals';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { usePetStateStore } from '../../shared/stores/pet-state-store';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { createTaskActions } from './task-actions';

export const pageTaskActions = createTaskActions({
  api: endpoints,
  userId: () => useUserStore.getState().user?.id ?? null,
  // The answer to the user's own press, so it speaks even in quiet time.
  notify: (text, type) => useNoticeQueue.getState().push(text, type, 'urgent'),
  animate: (anim) => usePetStateStore.getState().setAnim(anim),
  refreshTasks: sendRefreshTasks,
  tasks: () => useTaskStore.getState().tasks,
  overdueCount: () => useTaskStore.getState().overdueCount,
  setTasks: (tasks, overdueCount) => useTaskStore.getState().setTasks(tasks, overdueCount),
  openWebConsole,
});
