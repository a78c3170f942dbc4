// "待预估": the first three open tasks that have neither an estimate nor a
// proposal waiting, each with its proposal row. Nothing when there are none
// or nobody is signed in.
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { EstimateRow } from './EstimateRow';
import { ESTIMATE_ROWS, selectToEstimateTasks } from './listed-tasks';
import { pageTaskActions } from './page-task-actions';
import type { TaskPanelProps } from './MyTasksPanel';
import './tasks.css';

export function ToEstimateSection({ actions = pageTaskActions }: TaskPanelProps) {
  const signedIn = useUserStore((state) => state.user !== null);
  const waiting = useTaskStore((state) => selectToEstimateTasks(state.tasks));
  if (!signedIn || waiting.length === 0) return null;
  return (
    <section className="to-estimate" aria-label="待预估">
      <h3 className="to-estimate__title">待预估 ({waiting.length})</h3>
      {waiting.slice(0, ESTIMATE_ROWS).map((task) => (
        <EstimateRow key={task.id} task={task} actions={actions} />
      ))}
    </section>
  );
}
