import type { Database } from '../db/database.js';
import type { Feature } from '../domain/types.js';

interface FeatureRow {
  id: string;
  title: string;
  status: string;
  archived: number;
  created_at: string;
}

const toFeature = (row: FeatureRow): Feature => ({
  id: row.id,
  title: row.title,
  status: row.status,
  archived: row.archived === 1,
  createdAt: row.created_at,
});

export class FeatureStore {
  private readonly listStmt;
  private readonly insertStmt;

  constructor(db: Database) {
    this.listStmt = db.prepare(`SELECT * FROM features WHERE (@excludeArchived = 0 OR archived = 0)
      ORDER BY rowid LIMIT @limit OFFSET @offset`);
    this.insertStmt = db.prepare(`INSERT INTO features (id, title, status, archived, created_at)
      VALUES (@id, @title, @status, @archived, @createdAt)`);
  }

  list(excludeArchived: boolean, limit: number, offset = 0): Feature[] {
    const rows = this.listStmt.all({ excludeArchived: excludeArchived ? 1 : 0, limit, offset }) as FeatureRow[];
    return rows.map(toFeature);
  }

  insert(feature: Feature): void {
    this.insertStmt.run({ ...feature, archived: feature.archived ? 1 : 0 });
  }
}
