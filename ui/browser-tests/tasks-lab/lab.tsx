// A page with the to-estimate section and the my-tasks list, alone or in the
// shell's task panel, wired to the page's real actions, with the stores, the
// notices, the refresh signal and the list's render count open to the test.
import { Profiler, useState } from 'react';
import { createRoot } from 'react-dom/client';
import type { Task, User } from '../../src/shared/api/records';
import { onRefreshTasks } from '../../src/shared/signals';
import { showCachedTasks } from '../../src/shared/sync/show-cached-tasks';
import { pageTaskCache } from '../../src/shared/sync/task-cache';
import { useNoticeQueue } from '../../src/shared/stores/notice-queue';
import { usePetStateStore } from '../../src/shared/stores/pet-state-store';
import { useTaskStore } from '../../src/shared/stores/task-store';
import { useUserStore } from '../../src/shared/stores/user-store';
import { applySavedTheme } from '../../src/shared/theme/apply-theme';
import { MyTasksPanel, ToEstimateSection } from '../../src/work/tasks';
import { PanelFrame } from '../../src/shell/PanelFrame';
import { TaskPanelFrame } from '../../src/shell/TaskPanelFrame';
import '../../src/shared/theme/theme.css';
import '../../src/shell/shell.css';

const notices: string[] = [];
useNoticeQueue.subscribe((state, previous) => {
  for (const notice of [state.current, ...state.queue]) {
    if (notice && notice !== previous.current && !previous.queue.includes(notice)) notices.push(`${notice.type} ${notice.text}`);
  }
});

type Shown = 'alone' | 'in-panel' | 'none';
let show: (shown: Shown) => void = () => {};

const tasksLab = {
  notices,
  refreshes: 0,
  /** Commits of the list's subtree. */
  listRenders: 0,
  setUser: (user: User | null) => useUserStore.getState().setUser(user),
  setTasks: (tasks: Task[], overdueCount = 0) => useTaskStore.getState().setTasks(tasks, overdueCount),
  tasks: () => useTaskStore.getState().tasks,
  /** Rewrites the store with a copy of every task, as a poll does. */
  rewrite: () => useTaskStore.getState().setTasks(useTaskStore.getState().tasks.map((task) => ({ ...task })), 0),
  /** Pet-state writes as the input events make them. */
  petBurst: (count: number) => {
    for (let i = 0; i < count; i++) usePetStateStore.getState().setInput(i % 2 === 0, i % 3 === 0, i);
  },
  show: (open: boolean) => show(open ? 'alone' : 'none'),
  /** The sections inside the shell's task panel, as the pet shows them. */
  showInPanel: () => show('in-panel'),
  /** The offline cache, as the poller keeps it and a start of synchronisation reads it. */
  saveCache: (userId: string, tasks: Task[], at: number) => pageTaskCache.save(userId, tasks, at),
  showCached: (userId: string) => showCachedTasks(userId),
};
onRefreshTasks(() => tasksLab.refreshes++);
(window as unknown as { tasksLab: typeof tasksLab }).tasksLab = tasksLab;

const noHover = { onPointerEnter() {}, onPointerLeave() {} };

function Lab() {
  const [shown, setShown] = useState<Shown>('alone');
  show = setShown;
  if (shown === 'none') return null;
  if (shown === 'in-panel') {
    return (
      <PanelFrame name="tasks" offset={{ x: 10, y: 10 }} hoverHandlers={noHover}>
        <TaskPanelFrame />
      </PanelFrame>
    );
  }
  return (
    <div className="lab-panel" style={{ width: 340, padding: 12, display: 'flex', flexDirection: 'column', gap: 8, background: 'var(--bg-primary)' }}>
      <ToEstimateSection />
      <Profiler id="list" onRender={() => void tasksLab.listRenders++}>
        <MyTasksPanel />
      </Profiler>
    </div>
  );
}

applySavedTheme();
createRoot(document.getElementById('root')!).render(<Lab />);
