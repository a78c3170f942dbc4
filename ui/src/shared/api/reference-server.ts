// The reference project server (../server) as a child process on loopback,
// for tests that want the real thing. Its data file lives in a fresh folder;
// `stop` and `start` keep the port and the data, as a server restart would.
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const serverDir = fileURLToPath(new URL('../../../../server', import.meta.url));
const tsx = join(serverDir, 'node_modules/.bin/tsx');

export interface ReferenceServer {
  /** http://127.0.0.1:<port>/api */
  apiUrl: string;
  /** A fresh bearer token of a demo user (login as in the server's README). */
  tokenFor(login: string): Promise<{ userId: string; token: string }>;
  start(): Promise<void>;
  stop(): Promise<void>;
  /** Stops the server and removes its data. */
  close(): Promise<void>;
}

async function freePort(): Promise<number> {
  const probe = createServer();
  await new Promise<void>((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address() as { port: number };
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

export async function startReferenceServer(): Promise<ReferenceServer> {
  const folder = await mkdtemp(join(tmpdir(), 'plumwick-server-'));
  const dataFile = join(folder, 'server.sqlite');
  const port = await freePort();
  let child: ChildProcess | null = null;

  const start = () =>
    new Promise<void>((resolve, reject) => {
      const started = spawn(tsx, ['src/main.ts', 'start', '--port', String(port), '--data', dataFile], {
        cwd: serverDir,
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      child = started;
      let output = '';
      const onData = (chunk: Buffer) => {
        output += chunk.toString();
        if (output.includes('Plumwick pet server on')) resolve();
      };
      started.stdout!.on('data', onData);
      started.stderr!.on('data', (chunk: Buffer) => (output += chunk.toString()));
      started.on('exit', (code) => reject(new Error(`reference server ended (${code}): ${output}`)));
    });

  const stop = async () => {
    const running = child;
    child = null;
    if (running === null || running.exitCode !== null) return;
    await new Promise((resolve) => {
      running.once('exit', resolve);
      running.kill('SIGTERM');
    });
  };

  await start();
  return {
    apiUrl: `http://127.0.0.1:${port}/api`,
    async tokenFor(login) {
      const { stdout } = await promisify(execFile)(tsx, ['src/main.ts', 'token', login, '--data', dataFile], { cwd: serverDir });
      const [userId, token] = stdout.trim().split(' ');
      return { userId, token };
    },
    start,
    stop,
    async close() {
      await stop();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
