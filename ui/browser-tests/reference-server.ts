// The reference project server for page tests, started on a free loopback
// port with a data file of its own.
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

const serverDir = fileURLToPath(new URL('../../server', import.meta.url));
const tsx = join(serverDir, 'node_modules/.bin/tsx');

export interface ReferenceServer {
  url: string;
  /** A fresh bearer token of a demo user: `[user id, token]`. */
  token(login: string): Promise<[string, string]>;
  close(): Promise<void>;
}

export async function startReferenceServer(): Promise<ReferenceServer> {
  const folder = await mkdtemp(join(tmpdir(), 'pet-ref-server-'));
  const data = join(folder, 'server.sqlite');
  const child: ChildProcess = spawn(tsx, ['src/main.ts', 'start', '--port', '0', '--data', data], { cwd: serverDir, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise<string>((resolve, reject) => {
    let out = '';
    child.stdout!.on('data', (chunk) => {
      out += chunk;
      const found = /server on (http:\/\/[^\s]+)/.exec(out);
      if (found) resolve(found[1]);
    });
    child.on('exit', (code) => reject(new Error(`the reference server ended with ${code}: ${out}`)));
  });
  return {
    url,
    async token(login) {
      const { stdout } = await promisify(execFile)(tsx, ['src/main.ts', 'token', login, '--data', data], { cwd: serverDir });
      const [id, token] = stdout.trim().split(' ');
      return [id, token];
    },
    async close() {
      child.kill();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
