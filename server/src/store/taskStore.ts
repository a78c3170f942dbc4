import type { Database } from '../db/database.js';
import type { Task } from '../domain/types.js';

interface TaskRow {
  id: string;
  title: string;
  description: string | null;
  status: string;
  task_type: string;
  priority: string;
  assignee_id: string | null;
  feature_id: string | null;
  started_at: string | null;
  due_date: string | null;
  completed_at: string | null;
  estimated_days: number | null;
  estimate_pending: number | null;
  estimate_confirmed: number;
  actual_days: number | null;
  archived: number;
  created_at: string;
  updated_at: string;
}

const toTask = (row: TaskRow): Task => ({
  id: row.id,
  title: row.title,
  description: row.description,
  status: row.status as Task['status'],
  taskType: row.task_type as Task['taskType'],
  priority: row.priority as Task['priority'],
  assigneeId: row.assignee_id,
  featureId: row.feature_id,
  startedAt: row.started_at,
  dueDate: row.due_date,
  completedAt: row.completed_at,
  estimatedDays: row.estimated_days,
  estimatePending: row.estimate_pending,
  estimateConfirmed: row.estimate_confirmed === 1,
  actualDays: row.actual_days,
  archived: row.archived === 1,
  createdAt: row.created_at,
  updatedAt: row.updated_at,
});

const toParams = (task: Task) => ({
  id: task.id,
  title: task.title,
  description: task.description,
  status: task.status,
  taskType: task.taskType,
  priority: task.priority,
  assigneeId: task.assigneeId,
  featureId: task.featureId,
  startedAt: task.startedAt,
  dueDate: task.dueDate,
  completedAt: task.completedAt,
  estimatedDays: task.estimatedDays,
  estimatePending: task.estimatePending,
  estimateConfirmed: task.estimateConfirmed ? 1 : 0,
  actualDays: task.actualDays,
  archived: task.archived ? 1 : 0,
  createdAt: task.createdAt,
  updatedAt: task.updatedAt,
});

export interface TaskQuery {
  assigneeId?: string;
  excludeArchived: boolean;
  limit: number;
  offset: number;
}

export class TaskStore {
  private changes = 0;
  private readonly listStmt;
  private readonly countStmt;
  private readonly getStmt;
  private readonly insertStmt;
  private readonly updateStmt;
  private readonly allOpenStmt;
  private readonly nextNumberStmt;

  constructor(db: Database) {
    this.listStmt = db.prepare(`SELECT * FROM tasks
      WHERE (@assigneeId IS NULL OR assignee_id = @assigneeId) AND (@excludeArchived = 0 OR archived = 0)
      ORDER BY rowid LIMIT @limit OFFSET @offset`);
    this.countStmt = db.prepare(`SELECT COUNT(*) AS n FROM tasks
      WHERE (@assigneeId IS NULL OR assignee_id = @assigneeId) AND (@excludeArchived = 0 OR archived = 0)`);
    this.getStmt = db.prepare('SELECT * FROM tasks WHERE id = ?');
    this.allOpenStmt = db.prepare(`SELECT * FROM tasks WHERE status <> 'DONE' AND archived = 0 ORDER BY rowid`);
    this.nextNumberStmt = db.prepare('SELECT COUNT(*) + 1 AS n FROM tasks');
    this.insertStmt = db.prepare(`INSERT INTO tasks (id, title, description, status, task_type, priority, assignee_id,
      feature_id, started_at, due_date, completed_at, estimated_days, estimate_pending, estimate_confirmed, actual_days,
      archived, created_at, updated_at) VALUES (@id, @title, @description, @status, @taskType, @priority, @assigneeId,
      @featureId, @startedAt, @dueDate, @completedAt, @estimatedDays, @estimatePending, @estimateConfirmed, @actualDays,
      @archived, @createdAt, @updatedAt)`);
    this.updateStmt = db.prepare(`UPDATE tasks SET title = @title, description = @description, status = @status,
      task_type = @taskType, priority = @priority, assignee_id = @assigneeId, feature_id = @featureId,
      started_at = @startedAt, due_date = @dueDate, completed_at = @completedAt, estimated_days = @estimatedDays,
      estimate_pending = @estimatePending, estimate_confirmed = @estimateConfirmed, actual_days = @actualDays,
      archived = @archived, created_at = @createdAt, updated_at = @updatedAt WHERE id = @id`);
  }

  /** Grows with every write through this store, so answers built from an older value are stale. */
  get revision(): number {
    return this.changes;
  }

  list(query: TaskQuery): { tasks: Task[]; total: number } {
    const params = {
      assigneeId: query.assigneeId ?? null,
      excludeArchived: query.excludeArchived ? 1 : 0,
      limit: query.limit,
      offset: query.offset,
    };
    const rows = this.listStmt.all(params) as TaskRow[];
    const { n } = this.countStmt.get({ assigneeId: params.assigneeId, excludeArchived: params.excludeArchived }) as { n: number };
    return { tasks: rows.map(toTask), total: n };
  }

  openTasks(): Task[] {
    return (this.allOpenStmt.all() as TaskRow[]).map(toTask);
  }

  get(id: string): Task | undefined {
    const row = this.getStmt.get(id) as TaskRow | undefined;
    return row && toTask(row);
  }

  insert(task: Task): void {
    this.insertStmt.run(toParams(task));
    this.changes++;
  }

  /** Writes the whole record back; callers merge their changes into the task first. */
  save(task: Task): void {
    this.updateStmt.run(toParams(task));
    this.changes++;
  }

  nextId(): string {
    const { n } = this.nextNumberStmt.get() as { n: number };
    return `PW-${1000 + n}`;
  }
}
