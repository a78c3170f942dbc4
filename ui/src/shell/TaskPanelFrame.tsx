// The task panel's frame: tasks to estimate on top, then the manager tabs, or
// the user's list followed by the seven-day view. The sections' contents come
// with their own work; until then each shows its name.
import { useTaskStore } from '../shared/stores/task-store';
import { useUserStore } from '../shared/stores/user-store';
import { GanttView } from '../work/gantt/GanttView';
import { ManagerOverview } from '../work/manager/ManagerOverview';
import { PanelPlaceholder } from './PanelFrame';
import { useShellStore, type ManagerTab } from './shell-store';
import { isManager, tasksToEstimate } from './task-panel-sections';

const TABS: [ManagerTab, string][] = [
  ['overview', '管理概览'],
  ['tasks', '我的任务'],
  ['timeline', '时间轴'],
];

export function TaskPanelFrame() {
  const tasks = useTaskStore((state) => state.tasks);
  const user = useUserStore((state) => state.user);
  const tab = useShellStore((state) => state.managerTab);
  const toEstimate = tasksToEstimate(tasks);
  return (
    <div className="task-panel">
      {toEstimate.length > 0 && (
        <section className="task-panel__estimates">
          <h3>待预估 ({toEstimate.length})</h3>
          {toEstimate.slice(0, 3).map((task) => (
            <div key={task.id} className="task-panel__estimate-row">
              {task.title}
            </div>
          ))}
        </section>
      )}
      {isManager(user) ? (
        <>
          <div className="task-panel__tabs" role="tablist">
            {TABS.map(([name, label]) => (
              <button
                key={name}
                type="button"
                role="tab"
                aria-selected={tab === name}
                onClick={() => useShellStore.setState({ managerTab: name })}
              >
                {label}
              </button>
            ))}
          </div>
          {tab === 'overview' && <ManagerOverview />}
          {tab === 'tasks' && <PanelPlaceholder name="我的任务" />}
          {tab === 'timeline' && <GanttView />}
        </>
      ) : (
        <>
          <PanelPlaceholder name="我的任务" />
          <GanttView />
        </>
      )}
    </div>
  );
}
