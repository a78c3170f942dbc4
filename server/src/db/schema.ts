// Tables of the reference server. Time stamps are ISO-8601 UTC texts of 24 characters.

export const SCHEMA = `
CREATE TABLE IF NOT EXISTS meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS levels (
  key TEXT PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS groups (
  key TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  show_in_workload INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  login TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  level_key TEXT REFERENCES levels(key),
  group_key TEXT REFERENCES groups(key),
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL
);
CREATE VIEW IF NOT EXISTS user_records AS
  SELECT u.rowid AS seq, u.id, u.login, u.name, u.level_key, l.name AS level_name, u.group_key, g.name AS group_name,
    g.show_in_workload, u.is_active
  FROM users u LEFT JOIN levels l ON l.key = u.level_key LEFT JOIN groups g ON g.key = u.group_key;
CREATE TABLE IF NOT EXISTS features (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  status TEXT NOT NULL,
  archived INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS tasks (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  description TEXT,
  status TEXT NOT NULL,
  task_type TEXT NOT NULL,
  priority TEXT NOT NULL,
  assignee_id TEXT REFERENCES users(id),
  feature_id TEXT REFERENCES features(id),
  started_at TEXT,
  due_date TEXT,
  completed_at TEXT,
  estimated_days REAL,
  estimate_pending REAL,
  estimate_confirmed INTEGER NOT NULL DEFAULT 0,
  actual_days REAL,
  archived INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS tasks_by_assignee ON tasks(assignee_id);
CREATE TABLE IF NOT EXISTS task_history (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  task_id TEXT NOT NULL REFERENCES tasks(id),
  at TEXT NOT NULL,
  actor_id TEXT,
  kind TEXT NOT NULL,
  detail TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS task_history_by_task ON task_history(task_id);
CREATE TABLE IF NOT EXISTS tokens (
  hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  kind TEXT NOT NULL,
  created_at TEXT NOT NULL,
  revoked_at TEXT
);
CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens(user_id);
CREATE TABLE IF NOT EXISTS handoffs (
  hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  expires_at TEXT NOT NULL,
  used_at TEXT
);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL,
  payload TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS events_by_user ON events(user_id, id);
CREATE TABLE IF NOT EXISTS deadline_warnings (
  task_id TEXT NOT NULL,
  due_date TEXT NOT NULL,
  PRIMARY KEY (task_id, due_date)
);
CREATE TABLE IF NOT EXISTS heartbeats (
  user_id TEXT PRIMARY KEY REFERENCES users(id),
  is_active INTEGER NOT NULL,
  idle_seconds REAL NOT NULL,
  version TEXT,
  platform TEXT NOT NULL,
  received_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS checkins (
  user_id TEXT NOT NULL REFERENCES users(id),
  date TEXT NOT NULL,
  did TEXT NOT NULL,
  doing TEXT NOT NULL,
  blockers TEXT,
  mood INTEGER NOT NULL,
  submitted_at TEXT NOT NULL,
  PRIMARY KEY (user_id, date)
);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL REFERENCES users(id),
  text TEXT NOT NULL,
  submitted_at TEXT NOT NULL
);
`;
