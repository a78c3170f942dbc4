// The task panel's frame: tasks to estimate on top, then the manager tabs, or
// the user's list followed by the seven-day view. A section whose content has
// not landed yet shows its name.
import { useUserStore } from '../shared/stores/user-store';
import { isManager } from '../shared/tasks/vocabulary';
import { MyTasksPanel, ToEstimateSection } from '../work/tasks';
import { PanelPlaceholder } from './PanelFrame';
import { useShellStore, type ManagerTab } from './shell-store';

const TABS: [ManagerTab, string][] = [
  ['overview', '管理概览'],
  ['tasks', '我的任务'],
  ['timeline', '时间轴'],
];

function ManagerTabContent({ tab }: { tab: ManagerTab }) {
  if (tab === 'tasks') return <MyTasksPanel />;
  return <PanelPlaceholder name={TABS.find(([name]) => name === tab)![1]} />;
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
          <PanelPlaceholder name="时间轴" />
        </>
      )}
    </div>
  );
}
