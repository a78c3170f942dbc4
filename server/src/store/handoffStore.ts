import type { Database } from '../db/database.js';
import { digest, newSecret } from './secrets.js';

/** One-time values that let the web console open already signed in. */
export class HandoffStore {
  private readonly insertStmt;
  private readonly consumeStmt;

  constructor(db: Database, private readonly lifetimeMs: number) {
    this.insertStmt = db.prepare('INSERT INTO handoffs (hash, user_id, expires_at) VALUES (?, ?, ?)');
    this.consumeStmt = db.prepare(
      'UPDATE handoffs SET used_at = @now WHERE hash = @hash AND used_at IS NULL AND expires_at > @now RETURNING user_id',
    );
  }

  grant(userId: string, now: Date): string {
    const value = newSecret();
    this.insertStmt.run(digest(value), userId, new Date(now.getTime() + this.lifetimeMs).toISOString());
    return value;
  }

  /** The user id for a value that is still valid; the value cannot be used again. */
  consume(value: string, now: Date): string | undefined {
    const row = this.consumeStmt.get({ hash: digest(value), now: now.toISOString() }) as { user_id: string } | undefined;
    return row?.user_id;
  }
}
