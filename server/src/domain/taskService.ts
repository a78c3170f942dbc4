import type { Stores } from '../store/stores.js';
import { conflict, forbidden, notFound } from './errors.js';
import { mayConfirmEstimate, mayProposeEstimate, mayTransition } from './permissions.js';
import { addCalendarDays, localDate, type Clock } from './time.js';
import type { LiveEvent, Task, TaskEvent, TaskStatus, User } from './types.js';
import { applyTransition, spentDays } from './workflow.js';

export type NewTask = Pick<Task, 'title' | 'taskType' | 'priority'> &
  Partial<Pick<Task, 'description' | 'assigneeId' | 'featureId' | 'dueDate' | 'estimatedDays'>>;

/**
 * Every change to tasks goes through here: each one is checked, written with its history
 * entry and its live events in one transaction, and then announced to the event streams.
 */
export class TaskService {
  constructor(
    private readonly stores: Stores,
    private readonly clock: Clock,
    private readonly announce: () => void,
  ) {}

  transition(actor: User, taskId: string, event: TaskEvent, note: string | null): Task {
    return this.change(() => {
      const task = this.require(taskId);
      const permission = mayTransition(actor, task, event);
      if (!permission.ok) throw forbidden(permission.reason);
      const now = this.clock();
      const outcome = applyTransition(task, event, now);
      if (!outcome.ok) throw conflict(outcome.reason);
      const updated = this.write({ ...task, ...outcome.changes }, now);
      this.stores.history.add(task.id, {
        at: now.toISOString(),
        actorId: actor.id,
        kind: 'transition',
        detail: { event, from: task.status, to: updated.status, note },
      });
      this.statusChanged(task, updated, actor.id, now);
      return updated;
    });
  }

  proposeEstimate(actor: User, taskId: string, days: number): Task {
    return this.change(() => {
      const task = this.require(taskId);
      const permission = mayProposeEstimate(actor, task);
      if (!permission.ok) throw forbidden(permission.reason);
      if (task.status === 'DONE') throw conflict('a done task takes no estimate');
      const now = this.clock();
      const updated = this.write({ ...task, estimatePending: days, estimateConfirmed: false }, now);
      this.stores.history.add(task.id, {
        at: now.toISOString(),
        actorId: actor.id,
        kind: 'estimate-propose',
        detail: { proposed: days, current: task.estimatedDays },
      });
      return updated;
    });
  }

  confirmEstimate(actor: User, taskId: string, accept: boolean): Task {
    return this.change(() => {
      const task = this.require(taskId);
      const assignee = task.assigneeId ? this.stores.users.get(task.assigneeId) : undefined;
      const permission = mayConfirmEstimate(actor, assignee);
      if (!permission.ok) throw forbidden(permission.reason);
      if (task.estimatePending === null) throw conflict('the task has no pending estimate');
      const now = this.clock();
      const updated = this.write(
        accept
          ? { ...task, estimatedDays: task.estimatePending, estimatePending: null, estimateConfirmed: true }
          : { ...task, estimatePending: null },
        now,
      );
      this.stores.history.add(task.id, {
        at: now.toISOString(),
        actorId: actor.id,
        kind: 'estimate-confirm',
        detail: { accept, proposed: task.estimatePending, before: task.estimatedDays, after: updated.estimatedDays },
      });
      return updated;
    });
  }

  /** Creates a task; an assignee hears of it at once. */
  create(fields: NewTask, actorId: string | null): Task {
    return this.change(() => {
      const now = this.clock();
      const task: Task = {
        id: this.stores.tasks.nextId(),
        title: fields.title,
        description: fields.description ?? null,
        status: 'TODO',
        taskType: fields.taskType,
        priority: fields.priority,
        assigneeId: fields.assigneeId ?? null,
        featureId: fields.featureId ?? null,
        startedAt: null,
        dueDate: fields.dueDate ?? null,
        completedAt: null,
        estimatedDays: fields.estimatedDays ?? null,
        estimatePending: null,
        estimateConfirmed: fields.estimatedDays != null,
        actualDays: null,
        archived: false,
        createdAt: now.toISOString(),
        updatedAt: now.toISOString(),
      };
      this.stores.tasks.insert(task);
      this.stores.history.add(task.id, { at: now.toISOString(), actorId, kind: 'created', detail: { assigneeId: task.assigneeId } });
      if (task.assigneeId) this.emit(task.assigneeId, { type: 'task.assigned', taskId: task.id, taskTitle: task.title }, now);
      return task;
    });
  }

  /** Gives a task to a user: `task.assigned` when it had nobody, `task.reassigned` when it moves. */
  assign(taskId: string, assigneeId: string, actorId: string | null): Task {
    return this.change(() => {
      const task = this.require(taskId);
      if (!this.stores.users.get(assigneeId)) throw notFound('user');
      if (task.assigneeId === assigneeId) throw conflict('the task is already assigned to this user');
      const now = this.clock();
      const updated = this.write({ ...task, assigneeId }, now);
      this.stores.history.add(task.id, {
        at: now.toISOString(),
        actorId,
        kind: 'assign',
        detail: { from: task.assigneeId, to: assigneeId },
      });
      const type = task.assigneeId ? 'task.reassigned' : 'task.assigned';
      this.emit(assigneeId, { type, taskId: task.id, taskTitle: task.title }, now);
      return updated;
    });
  }

  /** Sets a status directly, outside the workflow (operator and demo use). */
  forceStatus(taskId: string, status: TaskStatus, actorId: string | null): Task {
    return this.change(() => {
      const task = this.require(taskId);
      if (task.status === status) throw conflict(`the task is already ${status}`);
      const now = this.clock();
      const updated = this.write(
        {
          ...task,
          status,
          startedAt: status !== 'TODO' && !task.startedAt ? now.toISOString() : task.startedAt,
          completedAt: status === 'DONE' ? now.toISOString() : null,
          actualDays: status === 'DONE' && task.startedAt ? spentDays(task.startedAt, now) : task.actualDays,
        },
        now,
      );
      this.stores.history.add(task.id, { at: now.toISOString(), actorId, kind: 'transition', detail: { from: task.status, to: status } });
      this.statusChanged(task, updated, actorId, now);
      return updated;
    });
  }

  /** Moves the due date (when given) and warns the assignee that the deadline is near. */
  warnDeadline(taskId: string, dueDate: string | null): Task {
    return this.change(() => {
      const task = this.require(taskId);
      if (!task.assigneeId) throw conflict('the task has no assignee to warn');
      const now = this.clock();
      const updated = dueDate && dueDate !== task.dueDate ? this.write({ ...task, dueDate }, now) : task;
      if (updated !== task) {
        this.stores.history.add(task.id, { at: now.toISOString(), actorId: null, kind: 'due-date', detail: { from: task.dueDate, to: dueDate } });
      }
      if (!this.recordDeadlineWarning(updated, now)) throw conflict('the assignee was already warned of this due date');
      return updated;
    });
  }

  /** Warns the assignees of open tasks due tomorrow (local day), once per task and due date. */
  warnApproachingDeadlines(): number {
    return this.change(() => {
      const now = this.clock();
      const tomorrow = localDate(addCalendarDays(now, 1));
      return this.stores.tasks
        .openTasks()
        .filter((task) => task.dueDate !== null && localDate(new Date(task.dueDate)) === tomorrow)
        .filter((task) => this.recordDeadlineWarning(task, now)).length;
    });
  }

  private recordDeadlineWarning(task: Task, now: Date): boolean {
    if (!task.assigneeId || !task.dueDate) return false;
    if (!this.stores.events.markDeadlineWarned(task.id, task.dueDate)) return false;
    this.emit(task.assigneeId, { type: 'deadline.approaching', taskId: task.id, taskTitle: task.title }, now);
    return true;
  }

  private change<T>(work: () => T): T {
    // IMMEDIATE takes the write lock up front, so a demo command writing the same file waits
    // instead of failing on a stale read.
    const result = this.stores.db.transaction(work).immediate();
    this.announce();
    return result;
  }

  private require(taskId: string): Task {
    const task = this.stores.tasks.get(taskId);
    if (!task) throw notFound('task');
    return task;
  }

  private write(task: Task, now: Date): Task {
    const updated = { ...task, updatedAt: now.toISOString() };
    this.stores.tasks.save(updated);
    return updated;
  }

  /** The assignee hears of status changes that someone else made. */
  private statusChanged(before: Task, after: Task, actorId: string | null, now: Date): void {
    if (!after.assigneeId || after.assigneeId === actorId || before.status === after.status) return;
    this.emit(
      after.assigneeId,
      { type: 'task.statusChanged', taskId: after.id, taskTitle: after.title, fromStatus: before.status, toStatus: after.status },
      now,
    );
  }

  private emit(userId: string, event: LiveEvent, now: Date): void {
    this.stores.events.append(userId, event, now);
  }
}
