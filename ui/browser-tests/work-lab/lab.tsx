// A page that shows the manager overview or the seven-day chart with data the
// test hands over, and times how long the data takes to reach the screen.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import type { Feature, Task, User } from '../../src/shared/api/records';
import { useTaskStore } from '../../src/shared/stores/task-store';
import { useUserStore } from '../../src/shared/stores/user-store';
import '../../src/shared/theme/theme.css';
import './lab.css';
import { GanttView } from '../../src/work/gantt/GanttView';
import { ManagerOverview } from '../../src/work/manager/ManagerOverview';
import type { OverviewApi } from '../../src/work/manager/overview-session';

export interface WorkData {
  viewer: User;
  tasks: Task[];
  users?: User[];
  features?: number;
  /** The signed-in user's own tasks (the task store); the chart's 我的. */
  myTasks?: Task[];
  theme?: 'light' | 'dark';
  /** Fixed clock for the views, ms. */
  now?: number;
}

export interface WorkLab {
  /** Shows the view and resolves with the ms from the data being there to it being painted. */
  showOverview(data: WorkData): Promise<number>;
  showGantt(data: WorkData): Promise<void>;
  /** Presses 全部 and resolves with the ms until the bars are painted. */
  pressAll(): Promise<number>;
}

const root = createRoot(document.getElementById('root')!);

const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

async function until(ready: () => boolean): Promise<void> {
  while (!ready()) await new Promise((resolve) => requestAnimationFrame(resolve));
}

function prepare(data: WorkData): () => number {
  if (data.theme === 'dark') document.documentElement.setAttribute('data-theme', 'dark');
  else document.documentElement.removeAttribute('data-theme');
  useUserStore.setState({ user: data.viewer });
  useTaskStore.setState({ tasks: data.myTasks ?? [], overdueCount: 0 });
  flushSync(() => root.render(null));
  const now = data.now ?? Date.now();
  return () => now;
}

const lab: WorkLab = {
  async showOverview(data) {
    const now = prepare(data);
    const api: OverviewApi = {
      listFeatures: async () => Array.from({ length: data.features ?? 0 }, (): Feature => ({})),
      listAllTasks: async () => data.tasks,
      listUsers: async () => data.users ?? [],
      confirmEstimate: async () => ({}),
      transitionTask: async () => ({}),
    };
    const started = performance.now();
    flushSync(() => root.render(<ManagerOverview api={api} now={now} openConsole={() => {}} />));
    await until(() => document.querySelector('.overview__section') !== null);
    await nextPaint();
    return performance.now() - started;
  },
  async showGantt(data) {
    const now = prepare(data);
    const listAllTasks = async () => data.tasks;
    flushSync(() => root.render(<GanttView listAllTasks={listAllTasks} now={now} />));
    await nextPaint();
  },
  async pressAll() {
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent === '全部')!;
    const started = performance.now();
    button.click();
    await until(() => button.getAttribute('aria-pressed') === 'true' && document.querySelector('.gantt__bar:not(.gantt__bar--mine)') !== null);
    await nextPaint();
    return performance.now() - started;
  },
};

(window as unknown as { workLab: WorkLab }).workLab = lab;
