import type { Database } from '../db/database.js';

export type HistoryKind = 'created' | 'transition' | 'assign' | 'estimate-propose' | 'estimate-confirm' | 'due-date';

export interface HistoryEntry {
  at: string;
  actorId: string | null;
  kind: HistoryKind;
  detail: Record<string, unknown>;
}

/** The change record of each task (what the console's audit view shows). */
export class HistoryStore {
  private readonly insertStmt;
  private readonly forTaskStmt;

  constructor(db: Database) {
    this.insertStmt = db.prepare('INSERT INTO task_history (task_id, at, actor_id, kind, detail) VALUES (?, ?, ?, ?, ?)');
    this.forTaskStmt = db.prepare('SELECT at, actor_id, kind, detail FROM task_history WHERE task_id = ? ORDER BY id');
  }

  add(taskId: string, entry: HistoryEntry): void {
    this.insertStmt.run(taskId, entry.at, entry.actorId, entry.kind, JSON.stringify(entry.detail));
  }

  forTask(taskId: string): HistoryEntry[] {
    const rows = this.forTaskStmt.all(taskId) as { at: string; actor_id: string | null; kind: HistoryKind; detail: string }[];
    return rows.map((row) => ({ at: row.at, actorId: row.actor_id, kind: row.kind, detail: JSON.parse(row.detail) }));
  }
}
