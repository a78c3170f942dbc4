import { execFile, spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { runDemo } from '../src/commands/demo.js';
import { openStream } from './sseClient.js';

const run = promisify(execFile);
const root = path.resolve(import.meta.dirname, '..');
const tsx = path.join(root, 'node_modules', '.bin', 'tsx');
const main = path.join(root, 'src', 'main.ts');

let dir: string;
let dataFile: string;
let server: ChildProcess;
let api: string;

async function cli(...args: string[]): Promise<{ code: number; stdout: string; stderr: string }> {
  try {
    const { stdout, stderr } = await run(tsx, [main, ...args, '--data', dataFile], { cwd: root });
    return { code: 0, stdout, stderr };
  } catch (error) {
    const failed = error as { code: number; stdout: string; stderr: string };
    return { code: failed.code, stdout: failed.stdout, stderr: failed.stderr };
  }
}

async function tokenFor(login: string): Promise<{ id: string; token: string }> {
  const { stdout } = await cli('token', login);
  const [id, token] = stdout.trim().split(' ');
  return { id: id!, token: token! };
}

beforeAll(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plumwick-cli-'));
  dataFile = path.join(dir, 'data', 'server.sqlite');
  server = spawn(tsx, [main, 'start', '--port', '0', '--data', dataFile], { cwd: root, stdio: ['ignore', 'pipe', 'inherit'] });
  api = await new Promise<string>((resolve, reject) => {
    let out = '';
    server.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const match = /API (http:\/\/127\.0\.0\.1:\d+\/api)/.exec(out);
      if (match) resolve(match[1]!);
    });
    server.once('exit', (code) => reject(new Error(`server exited with ${code}: ${out}`)));
  });
}, 60_000);

afterAll(async () => {
  if (server.exitCode === null) {
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await exited;
  }
  fs.rmSync(dir, { recursive: true, force: true });
});

describe('command line', { timeout: 60_000 }, () => {
  it('seeds a fresh data file and issues tokens that the running server accepts', async () => {
    const { id, token } = await tokenFor('wanghao');
    const reply = await fetch(`${api}/users/${id}`, { headers: { Authorization: `Bearer ${token}` } });
    expect(reply.status).toBe(200);
    expect((await reply.json()).name).toBe('王浩');
    expect((await cli('token', 'nobody')).code).toBe(1);
  });

  it('drives the live events of the running server with the demo commands', async () => {
    const { id, token } = await tokenFor('lina');
    const stream = await openStream(`${api}/pet/events?userId=${id}`, { Authorization: `Bearer ${token}` });
    try {
      await stream.waitForComment('connected');
      const assign = await cli('demo', 'assign', 'lina', '演示：整理需求');
      expect(assign.code, assign.stderr).toBe(0);
      // The same commands in this process: a separate connection to the data file all the same.
      expect(runDemo(dataFile, ['reassign', 'PW-1023', 'lina'])).toBe(0);
      expect(runDemo(dataFile, ['status', 'PW-1010', 'blocked'])).toBe(0);
      expect(runDemo(dataFile, ['deadline', 'PW-1010'])).toBe(0);
      const expected = ['task.assigned', 'task.reassigned', 'task.statusChanged', 'deadline.approaching'];
      await stream.next((m) => JSON.parse(m.data).type === 'deadline.approaching', 10_000);
      expect(stream.messages.map((m) => JSON.parse(m.data).type)).toEqual(expected);
      expect(JSON.parse(stream.messages[2]!.data)).toMatchObject({ taskId: 'PW-1010', fromStatus: 'DOING', toStatus: 'BLOCKED' });
    } finally {
      stream.close();
    }
  }, 60_000);

  it('refuses unknown tasks and statuses with a message', async () => {
    const unknown = await cli('demo', 'status', 'PW-9999', 'DONE');
    expect(unknown.code).toBe(1);
    expect(unknown.stderr).toContain('task not found');
    expect(runDemo(dataFile, ['status', 'PW-1001', 'FINISHED'])).toBe(1);
    expect(runDemo(dataFile, ['reassign', 'PW-1001', 'nobody'])).toBe(1);
  });

  it('revokes every token of a user', async () => {
    const { id, token } = await tokenFor('boss');
    expect((await cli('revoke', 'boss')).code).toBe(0);
    const reply = await fetch(`${api}/users/${id}`, { headers: { Authorization: `Bearer ${token}` } });
    expect(reply.status).toBe(401);
  });
});
