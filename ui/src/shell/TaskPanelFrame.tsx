// The task panel's frame: tasks to estimate on top, then the manager tabs, or
// the user's list followed by the seven-day view.
import { useUserStore } from '../shared/stores/user-store';
import { isManager } from '../shared/tasks/vocabulary';
import { GanttView } from '../work/gantt/GanttView';
import { ManagerOverview } from '../work/manager/ManagerOverview';
import { MyTasksPanel, ToEstimateSection } from '../work/tasks';
import { useShellStore, type ManagerTab } from './shell-store';

const TABS: [ManagerTab, string][] = [
  ['overview', '管理概览'],
  ['tasks', '我的任务'],
  ['timeline', '时间轴'],
];

function ManagerTabContent({ tab }: { tab: ManagerTab }) {
  if (tab === 'overview') return <ManagerOverview />;
  if (tab === 'timeline') return <GanttView />;
  return <MyTasksPanel />;
}

export function TaskPanelFrame() {
  const manager = useUserStore((state) => isManager(state.user?.levelKey));
  const tab = useShellStore((state) => state.managerTab);
  return (
    <div className="task-panel">
      <ToEstimateSection />
      {manager ? (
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
          <ManagerTabContent tab={tab} />
        </>
      ) : (
        <>
          <MyTasksPanel />
          <GanttView />
        </>
      )}
    </div>
  );
}
