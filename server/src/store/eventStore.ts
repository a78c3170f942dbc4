import type { Database } from '../db/database.js';
import type { LiveEvent } from '../domain/types.js';

export interface StoredEvent {
  id: number;
  userId: string;
  event: LiveEvent;
}

interface EventRow {
  id: number;
  user_id: string;
  payload: string;
}

const toStored = (row: EventRow): StoredEvent => ({ id: row.id, userId: row.user_id, event: JSON.parse(row.payload) });

/** The live events of every user, in order; ids are the stream's event ids. */
export class EventStore {
  private readonly insertStmt;
  private readonly afterStmt;
  private readonly userAfterStmt;
  private readonly lastIdStmt;
  private readonly pruneStmt;
  private readonly warnedStmt;

  constructor(db: Database) {
    this.insertStmt = db.prepare('INSERT INTO events (user_id, payload, created_at) VALUES (?, ?, ?)');
    this.afterStmt = db.prepare('SELECT id, user_id, payload FROM events WHERE id > ? ORDER BY id LIMIT ?');
    this.userAfterStmt = db.prepare('SELECT id, user_id, payload FROM events WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?');
    this.lastIdStmt = db.prepare('SELECT COALESCE(MAX(id), 0) AS id FROM events');
    this.pruneStmt = db.prepare('DELETE FROM events WHERE created_at < ?');
    this.warnedStmt = db.prepare('INSERT OR IGNORE INTO deadline_warnings (task_id, due_date) VALUES (?, ?)');
  }

  append(userId: string, event: LiveEvent, now: Date): number {
    return Number(this.insertStmt.run(userId, JSON.stringify(event), now.toISOString()).lastInsertRowid);
  }

  after(id: number, limit: number): StoredEvent[] {
    return (this.afterStmt.all(id, limit) as EventRow[]).map(toStored);
  }

  forUserAfter(userId: string, id: number, limit: number): StoredEvent[] {
    return (this.userAfterStmt.all(userId, id, limit) as EventRow[]).map(toStored);
  }

  lastId(): number {
    return (this.lastIdStmt.get() as { id: number }).id;
  }

  /** Notes that a deadline warning went out; false when it had gone out before. */
  markDeadlineWarned(taskId: string, dueDate: string): boolean {
    return this.warnedStmt.run(taskId, dueDate).changes > 0;
  }

  pruneBefore(cutoff: Date): void {
    this.pruneStmt.run(cutoff.toISOString());
  }
}
