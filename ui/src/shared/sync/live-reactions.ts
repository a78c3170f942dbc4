// What the pet does on each live event: a notice, an animation and, for an
// assignment, the question whether to start the task now. Absent texts count
// as empty; an unknown status code is shown as it stands.
import type { LiveEvent } from '../api/records';
import type { ConfirmQuestion } from '../stores/confirm-question';
import type { NoticeKind, NoticeType } from '../stores/notice-queue';
import { statusText } from '../tasks/vocabulary';

export interface ReactionDeps {
  push(text: string, type: NoticeType, kind?: NoticeKind): void;
  setAnim(anim: 'alert' | 'worried'): void;
  ask(question: ConfirmQuestion): void;
}

export const ASSIGNMENT_QUESTION_PREFIX = 'assign-';

export function assignmentQuestion(taskId: string, title: string): ConfirmQuestion {
  return {
    id: ASSIGNMENT_QUESTION_PREFIX + taskId,
    text: `📋 新任务分配：《${title || '新任务'}》，要我现在开工吗？`,
    pendingAction: { toolName: 'update_task_status', args: { taskId, newStatus: 'DOING' } },
    successText: '✅ 已开始！',
    confirmLabel: '✓ 立即开工',
    cancelLabel: '⏰ 稍后再说',
    refreshTasksOnDone: true,
  };
}

export function reactToLiveEvent(event: LiveEvent, deps: ReactionDeps): void {
  const title = event.taskTitle ?? '';
  switch (event.type) {
    case 'task.statusChanged': {
      const to = event.toStatus ?? '';
      deps.push(`${title}: ${statusText(event.fromStatus ?? '')} → ${statusText(to)}`, to === 'BLOCKED' ? 'warn' : 'info');
      deps.setAnim('alert');
      return;
    }
    case 'task.assigned':
    case 'task.reassigned':
      deps.push(`新任务分配: ${title}`, 'warn', 'urgent');
      deps.setAnim('alert');
      if (event.taskId) deps.ask(assignmentQuestion(event.taskId, title));
      return;
    case 'deadline.approaching':
      deps.push(`⏰ ${title} 明天截止！`, 'warn', 'urgent');
      deps.setAnim('worried');
      return;
  }
}
