// One task of the my-tasks list: a head that expands it, the meta row, the
// detail rows when expanded, and the transition buttons. Every field is
// rendered as text, so markup in a title or description shows as typed.
import { memo } from 'react';
import type { Task } from '../../shared/api/records';
import type { TransitionEvent } from '../../shared/api/endpoints';
import { statusInfo, statusText, taskTypeText, transitionsFor } from '../../shared/tasks/vocabulary';
import { estimateText, metaEstimate } from './estimate-text';
import { isPastDue, shortDate, startText } from './task-dates';
import type { TaskActions } from './task-actions';

const MAX_ACTIONS = 3;

const BUTTON_LOOKS: Partial<Record<TransitionEvent, string>> = {
  COMPLETE: 'primary',
  START: 'primary',
  APPROVE_REVIEW: 'primary',
  BLOCK: 'danger',
};

const lookOf = (event: TransitionEvent): string => BUTTON_LOOKS[event] ?? 'plain';

export interface TaskCardProps {
  task: Task;
  expanded: boolean;
  /** Managers see the audit row. */
  manager: boolean;
  now: Date;
  actions: TaskActions;
  onToggle(taskId: string): void;
}

const text = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

function DetailRow({ label, children, className }: { label: string; children: React.ReactNode; className?: string }) {
  return (
    <div className="task-card__row">
      <span className="task-card__label">{label}</span>
      <span className={className}>{children}</span>
    </div>
  );
}

function TaskDetail({ task, manager, now, actions }: Omit<TaskCardProps, 'expanded' | 'onToggle'>) {
  const description = text(task.description);
  const due = text(task.dueDate);
  return (
    <div className="task-card__detail">
      {description !== '' && <p className="task-card__description">{description}</p>}
      <DetailRow label="开始">{startText(task.startedAt, now)}</DetailRow>
      {due !== '' && (
        <DetailRow label="截止" className={isPastDue(due, now) ? 'task-card__overdue' : undefined}>
          {shortDate(due)}
        </DetailRow>
      )}
      <DetailRow label="预估">{estimateText(task)}</DetailRow>
      {manager && (
        <DetailRow label="工时审计">
          <button
            type="button"
            className="task-btn task-btn--plain"
            title="在浏览器打开任务详情并展开工时变更记录"
            onClick={() => actions.openAudit(task.id)}
          >
            📜 查看变更记录
          </button>
        </DetailRow>
      )}
    </div>
  );
}

export const TaskCard = memo(function TaskCard({ task, expanded, manager, now, actions, onToggle }: TaskCardProps) {
  const status = statusInfo(task.status);
  const colour = status?.colour;
  const title = text(task.title);
  const meta = [metaEstimate(task), text(taskTypeText(text(task.taskType))), text(task.priority)].filter((item) => item);
  return (
    <article className="task-card" data-task-id={task.id}>
      <button type="button" className="task-card__head" aria-expanded={expanded} onClick={() => onToggle(task.id)}>
        <span className="task-card__dot" style={colour ? { background: colour } : undefined} />
        <span className="task-card__title" title={title}>
          {title}
        </span>
        <span className="task-card__mark" aria-hidden="true">
          {expanded ? '▾' : '▸'}
        </span>
      </button>
      <div className="task-card__meta">
        <span style={status ? { color: status.textColour } : undefined}>{statusText(text(task.status))}</span>
        {meta.map((item, index) => (
          <span key={index}>{item}</span>
        ))}
      </div>
      {expanded && <TaskDetail task={task} manager={manager} now={now} actions={actions} />}
      <div className="task-card__actions">
        {transitionsFor(task)
          .slice(0, MAX_ACTIONS)
          .map(({ event, label }) => (
            <button
              key={event}
              type="button"
              className={`task-btn task-btn--${lookOf(event)}`}
              onClick={() => void actions.transition(task, event)}
            >
              {label}
            </button>
          ))}
      </div>
    </article>
  );
});
