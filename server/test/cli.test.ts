import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { runDemo } from '../src/commands/demo.js';
import { startServerProcess, type ServerProcess } from './serverProcess.js';
import { openStream } from './sseClient.js';

let server: ServerProcess;

beforeAll(async () => {
  server = await startServerProcess();
}, 60_000);

afterAll(() => server?.stop());

describe('command line', { timeout: 60_000 }, () => {
  it('seeds a fresh data file and issues tokens that the running server accepts', async () => {
    const { userId: id, token } = await server.token('wanghao');
    const reply = await fetch(`${server.api}/users/${id}`, { headers: { Authorization: `Bearer ${token}` } });
    expect(reply.status).toBe(200);
    expect((await reply.json()).name).toBe('王浩');
    expect((await server.cli('token', 'nobody')).code).toBe(1);
  });

  it('drives the live events of the running server with the demo commands', async () => {
    const { userId: id, token } = await server.token('lina');
    const stream = await openStream(`${server.api}/pet/events?userId=${id}`, { Authorization: `Bearer ${token}` });
    try {
      await stream.waitForComment('connected');
      const assign = await server.cli('demo', 'assign', 'lina', '演示：整理需求');
      expect(assign.code, assign.stderr).toBe(0);
      // The same commands in this process: a separate connection to the data file all the same.
      expect(runDemo(server.dataFile, ['reassign', 'PW-1023', 'lina'])).toBe(0);
      expect(runDemo(server.dataFile, ['status', 'PW-1010', 'blocked'])).toBe(0);
      expect(runDemo(server.dataFile, ['deadline', 'PW-1010'])).toBe(0);
      const expected = ['task.assigned', 'task.reassigned', 'task.statusChanged', 'deadline.approaching'];
      await stream.next((m) => JSON.parse(m.data).type === 'deadline.approaching', 10_000);
      expect(stream.messages.map((m) => JSON.parse(m.data).type)).toEqual(expected);
      expect(JSON.parse(stream.messages[2]!.data)).toMatchObject({ taskId: 'PW-1010', fromStatus: 'DOING', toStatus: 'BLOCKED' });
    } finally {
      stream.close();
    }
  }, 60_000);

  it('refuses unknown tasks and statuses with a message', async () => {
    const unknown = await server.cli('demo', 'status', 'PW-9999', 'DONE');
    expect(unknown.code).toBe(1);
    expect(unknown.stderr).toContain('task not found');
    expect(runDemo(server.dataFile, ['status', 'PW-1001', 'FINISHED'])).toBe(1);
    expect(runDemo(server.dataFile, ['reassign', 'PW-1001', 'nobody'])).toBe(1);
  });

  it('revokes every token of a user', async () => {
    const { userId: id, token } = await server.token('boss');
    expect((await server.cli('revoke', 'boss')).code).toBe(0);
    const reply = await fetch(`${server.api}/users/${id}`, { headers: { Authorization: `Bearer ${token}` } });
    expect(reply.status).toBe(401);
  });
});
