import type { Database } from '../db/database.js';

export interface Heartbeat {
  userId: string;
  isActive: boolean;
  idleSeconds: number;
  version: string | null;
  platform: string;
}

export interface Checkin {
  userId: string;
  date: string;
  did: string;
  doing: string;
  blockers: string | null;
  mood: number;
}

/** What users report: the pet's heartbeats, daily check-ins and feedback from the console. */
export class PetStore {
  private readonly heartbeatStmt;
  private readonly lastHeartbeatStmt;
  private readonly checkinStmt;
  private readonly checkinExistsStmt;
  private readonly checkinsOfDayStmt;
  private readonly feedbackStmt;

  constructor(db: Database) {
    this.heartbeatStmt = db.prepare(`INSERT INTO heartbeats (user_id, is_active, idle_seconds, version, platform, received_at)
      VALUES (@userId, @isActive, @idleSeconds, @version, @platform, @receivedAt)
      ON CONFLICT(user_id) DO UPDATE SET is_active = excluded.is_active, idle_seconds = excluded.idle_seconds,
        version = excluded.version, platform = excluded.platform, received_at = excluded.received_at`);
    this.lastHeartbeatStmt = db.prepare('SELECT * FROM heartbeats WHERE user_id = ?');
    // A second check-in on the same day replaces the first.
    this.checkinStmt = db.prepare(`INSERT INTO checkins (user_id, date, did, doing, blockers, mood, submitted_at)
      VALUES (@userId, @date, @did, @doing, @blockers, @mood, @submittedAt)
      ON CONFLICT(user_id, date) DO UPDATE SET did = excluded.did, doing = excluded.doing, blockers = excluded.blockers,
        mood = excluded.mood, submitted_at = excluded.submitted_at`);
    this.checkinExistsStmt = db.prepare('SELECT 1 FROM checkins WHERE user_id = ? AND date = ?');
    this.checkinsOfDayStmt = db.prepare('SELECT user_id, blockers, mood FROM checkins WHERE date = ?');
    this.feedbackStmt = db.prepare('INSERT INTO feedback (user_id, text, submitted_at) VALUES (?, ?, ?)');
  }

  recordHeartbeat(beat: Heartbeat, now: Date): void {
    this.heartbeatStmt.run({ ...beat, isActive: beat.isActive ? 1 : 0, receivedAt: now.toISOString() });
  }

  lastHeartbeat(userId: string): (Heartbeat & { receivedAt: string }) | undefined {
    const row = this.lastHeartbeatStmt.get(userId) as
      | { user_id: string; is_active: number; idle_seconds: number; version: string | null; platform: string; received_at: string }
      | undefined;
    return (
      row && {
        userId: row.user_id,
        isActive: row.is_active === 1,
        idleSeconds: row.idle_seconds,
        version: row.version,
        platform: row.platform,
        receivedAt: row.received_at,
      }
    );
  }

  recordCheckin(checkin: Checkin, now: Date): void {
    this.checkinStmt.run({ ...checkin, submittedAt: now.toISOString() });
  }

  hasCheckedIn(userId: string, date: string): boolean {
    return this.checkinExistsStmt.get(userId, date) !== undefined;
  }

  checkinsOf(date: string): { userId: string; blockers: string | null; mood: number }[] {
    const rows = this.checkinsOfDayStmt.all(date) as { user_id: string; blockers: string | null; mood: number }[];
    return rows.map((row) => ({ userId: row.user_id, blockers: row.blockers, mood: row.mood }));
  }

  recordFeedback(userId: string, text: string, now: Date): void {
    this.feedbackStmt.run(userId, text, now.toISOString());
  }
}
