import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { AddressInfo } from 'node:net';
import { buildServer, type ServerOptions } from '../src/app.js';
import type { AppContext } from '../src/http/context.js';
import { openDatabase, type Database } from '../src/db/database.js';
import type { Task, User } from '../src/domain/types.js';
import { seedDemo } from '../src/seed/seedDemo.js';
import { createStores, type Stores } from '../src/store/stores.js';

/** A Wednesday, 10:00 local time: the demo data is laid out around it. */
export const START = new Date(2025, 2, 12, 10, 0, 0);

export class FakeClock {
  constructor(private current = START) {}
  now = (): Date => new Date(this.current.getTime());
  advance(ms: number): void {
    this.current = new Date(this.current.getTime() + ms);
  }
}

export interface Reply {
  status: number;
  headers: Headers;
  body: any;
  text: string;
}

export interface TestServer {
  origin: string;
  api: string;
  dataFile: string;
  dir: string;
  db: Database;
  stores: Stores;
  clock: FakeClock;
  context: AppContext;
  user(login: string): User;
  task(title: string): Task;
  /** Inserts a task (TODO, unassigned DESIGN P2 unless told otherwise) and answers it. */
  addTask(fields?: Partial<Task>): Task;
  /** A fresh bearer token for a demo user. */
  tokenFor(login: string): string;
  request(method: string, pathAndQuery: string, options?: { token?: string; json?: unknown; body?: string; headers?: Record<string, string> }): Promise<Reply>;
  close(): Promise<void>;
}

/** Starts a server with the demo data in a fresh data file on a free loopback port. */
export async function startTestServer(options: Partial<ServerOptions> = {}): Promise<TestServer> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plumwick-server-'));
  const dataFile = path.join(dir, 'server.sqlite');
  const db = openDatabase(dataFile);
  const clock = new FakeClock();
  seedDemo(db, clock.now());
  const { app, context } = buildServer({ db, updatesDir: path.join(dir, 'updates'), clock: clock.now, eventPollMs: 50, ...options });
  await app.listen({ host: '127.0.0.1', port: 0 });
  const origin = `http://127.0.0.1:${(app.server.address() as AddressInfo).port}`;
  const stores = createStores(db);

  const user = (login: string): User => {
    const found = stores.users.resolve(login);
    if (!found) throw new Error(`no demo user ${login}`);
    return found;
  };

  const task = (title: string): Task => {
    const found = stores.tasks.list({ excludeArchived: false, limit: 100_000, offset: 0 }).tasks.find((t) => t.title === title);
    if (!found) throw new Error(`no demo task ${title}`);
    return found;
  };

  const addTask = (fields: Partial<Task> = {}): Task => {
    const at = clock.now().toISOString();
    const created: Task = {
      id: stores.tasks.nextId(),
      title: `测试任务 ${stores.tasks.nextId()}`,
      description: null,
      status: 'TODO',
      taskType: 'DESIGN',
      priority: 'P2',
      assigneeId: null,
      featureId: null,
      startedAt: null,
      dueDate: null,
      completedAt: null,
      estimatedDays: null,
      estimatePending: null,
      estimateConfirmed: false,
      actualDays: null,
      archived: false,
      createdAt: at,
      updatedAt: at,
      ...fields,
    };
    stores.tasks.insert(created);
    return created;
  };

  return {
    origin,
    task,
    addTask,
    api: `${origin}/api`,
    dataFile,
    dir,
    db,
    stores,
    clock,
    context,
    user,
    tokenFor: (login) => stores.tokens.issue(user(login).id, 'api', clock.now()),
    async request(method, pathAndQuery, { token, json, body, headers = {} } = {}) {
      const response = await fetch(`${origin}/api${pathAndQuery}`, {
        method,
        redirect: 'manual',
        headers: {
          ...(json !== undefined ? { 'Content-Type': 'application/json' } : {}),
          ...(token ? { Authorization: `Bearer ${token}` } : {}),
          ...headers,
        },
        body: json !== undefined ? JSON.stringify(json) : body,
      });
      const text = await response.text();
      let parsed: unknown;
      try {
        parsed = text ? JSON.parse(text) : undefined;
      } catch {
        parsed = undefined;
      }
      return { status: response.status, headers: response.headers, body: parsed, text };
    },
    async close() {
      await app.close();
      db.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
