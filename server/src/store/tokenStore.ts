import type { Database } from '../db/database.js';
import { digest, newSecret } from './secrets.js';

/** `api` tokens are bearer tokens; `console` tokens are the web console's session cookies. */
export type TokenKind = 'api' | 'console';

export class TokenStore {
  private readonly insertStmt;
  private readonly lookupStmt;
  private readonly revokeStmt;
  private readonly revokeUserStmt;

  constructor(db: Database) {
    this.insertStmt = db.prepare('INSERT INTO tokens (hash, user_id, kind, created_at) VALUES (?, ?, ?, ?)');
    this.lookupStmt = db.prepare('SELECT user_id FROM tokens WHERE hash = ? AND kind = ? AND revoked_at IS NULL');
    this.revokeStmt = db.prepare('UPDATE tokens SET revoked_at = ? WHERE hash = ? AND revoked_at IS NULL');
    this.revokeUserStmt = db.prepare('UPDATE tokens SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL');
  }

  issue(userId: string, kind: TokenKind, now: Date): string {
    const token = newSecret();
    this.insertStmt.run(digest(token), userId, kind, now.toISOString());
    return token;
  }

  /** The user id the token belongs to, when it is known and not revoked. */
  userIdFor(token: string, kind: TokenKind): string | undefined {
    const row = this.lookupStmt.get(digest(token), kind) as { user_id: string } | undefined;
    return row?.user_id;
  }

  revoke(token: string, now: Date): boolean {
    return this.revokeStmt.run(now.toISOString(), digest(token)).changes > 0;
  }

  revokeAllOf(userId: string, now: Date): number {
    return this.revokeUserStmt.run(now.toISOString(), userId).changes;
  }
}
