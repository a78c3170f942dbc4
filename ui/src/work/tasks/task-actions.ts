// What the panel's buttons do: ask the server for a transition, propose an
// estimate, open a task's change history. Each answer becomes a notice and,
// on success, the `happy` animation; a failure leaves the store as it was.
import type { Endpoints, TransitionEvent } from '../../shared/api/endpoints';
import { errorMessage } from '../../shared/api/errors';
import type { Task } from '../../shared/api/records';
import type { NoticeType } from '../../shared/stores/notice-queue';
import type { PetAnim } from '../../shared/stores/pet-state-store';

export interface TaskActionDeps {
  api: Pick<Endpoints, 'transitionTask' | 'proposeEstimate'>;
  userId(): string | null;
  notify(text: string, type: NoticeType): void;
  animate(anim: PetAnim): void;
  /** Asks the poller to fetch now. */
  refreshTasks(): void;
  tasks(): Task[];
  overdueCount(): number;
  setTasks(tasks: Task[], overdueCount: number): void;
  openWebConsole(query: readonly (readonly [string, string])[]): Promise<void>;
}

export interface TaskActions {
  transition(task: Pick<Task, 'id' | 'title'>, event: TransitionEvent): Promise<void>;
  /** Resolves once the proposal has been answered either way. */
  proposeEstimate(task: Pick<Task, 'id' | 'title'>, days: number): Promise<void>;
  openAudit(taskId: string): void;
}

export function createTaskActions(deps: TaskActionDeps): TaskActions {
  return {
    async transition(task, event) {
      const userId = deps.userId();
      if (userId === null) return;
      try {
        await deps.api.transitionTask(task.id, { event, triggeredBy: userId, note: 'via desktop pet' });
      } catch (error) {
        deps.notify(`✗ 操作失败: ${errorMessage(error)}`, 'warn');
        return;
      }
      deps.notify(`✓ ${task.title} 状态已更新`, 'success');
      deps.animate('happy');
      // Only a poll changes the store; fetching now shows the new status at once.
      deps.refreshTasks();
    },

    async proposeEstimate(task, days) {
      const userId = deps.userId();
      if (userId === null) return;
      try {
        await deps.api.proposeEstimate(task.id, { estimatedDays: days, proposedBy: userId });
      } catch (error) {
        deps.notify(`提交失败: ${errorMessage(error)}`, 'warn');
        return;
      }
      deps.notify(`${task.title} 已提交估时 ${days} 天，等待主管审核`, 'success');
      deps.animate('happy');
      // The store as it is now, so a poll that landed while this was sent is kept.
      const tasks = deps.tasks().map((each) =>
        each.id === task.id ? { ...each, estimatePending: days, estimateConfirmed: false } : each,
      );
      deps.setTasks(tasks, deps.overdueCount());
    },

    openAudit(taskId) {
      void deps.openWebConsole([['openTaskAudit', taskId]]).catch(() => {});
    },
  };
}
