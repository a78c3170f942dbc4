import type { Database } from '../db/database.js';
import type { User } from '../domain/types.js';

interface UserRow {
  id: string;
  login: string;
  name: string;
  level_key: string | null;
  level_name: string | null;
  group_key: string | null;
  group_name: string | null;
  show_in_workload: number | null;
  is_active: number;
}

const toUser = (row: UserRow): User => ({
  id: row.id,
  login: row.login,
  name: row.name,
  levelKey: row.level_key,
  level: row.level_key && row.level_name !== null ? { key: row.level_key, name: row.level_name } : null,
  groupKey: row.group_key,
  group:
    row.group_key && row.group_name !== null
      ? { key: row.group_key, name: row.group_name, showInWorkload: row.show_in_workload === 1 }
      : null,
  isActive: row.is_active === 1,
});

export interface NewUser {
  id: string;
  login: string;
  name: string;
  levelKey: string | null;
  groupKey: string | null;
  createdAt: string;
}

export class UserStore {
  private readonly listStmt;
  private readonly byIdStmt;
  private readonly byLoginStmt;
  private readonly insertStmt;
  private readonly insertLevelStmt;
  private readonly insertGroupStmt;

  constructor(db: Database) {
    this.listStmt = db.prepare('SELECT * FROM user_records ORDER BY seq LIMIT ? OFFSET ?');
    this.byIdStmt = db.prepare('SELECT * FROM user_records WHERE id = ?');
    this.byLoginStmt = db.prepare('SELECT * FROM user_records WHERE login = ?');
    this.insertStmt = db.prepare(`INSERT INTO users (id, login, name, level_key, group_key, is_active, created_at)
      VALUES (@id, @login, @name, @levelKey, @groupKey, 1, @createdAt)`);
    this.insertLevelStmt = db.prepare('INSERT INTO levels (key, name) VALUES (?, ?)');
    this.insertGroupStmt = db.prepare('INSERT INTO groups (key, name, show_in_workload) VALUES (?, ?, ?)');
  }

  list(limit: number, offset = 0): User[] {
    return (this.listStmt.all(limit, offset) as UserRow[]).map(toUser);
  }

  get(id: string): User | undefined {
    const row = this.byIdStmt.get(id) as UserRow | undefined;
    return row && toUser(row);
  }

  /** Finds a user by login name or by id. */
  resolve(loginOrId: string): User | undefined {
    const row = (this.byLoginStmt.get(loginOrId) ?? this.byIdStmt.get(loginOrId)) as UserRow | undefined;
    return row && toUser(row);
  }

  insert(user: NewUser): void {
    this.insertStmt.run(user);
  }

  insertLevel(key: string, name: string): void {
    this.insertLevelStmt.run(key, name);
  }

  insertGroup(key: string, name: string, showInWorkload: boolean): void {
    this.insertGroupStmt.run(key, name, showInWorkload ? 1 : 0);
  }
}
