// The reference server as a process of its own, started the way a person starts it: the
// `start` command on a free port (`--port 0`) with a fresh data file, its address read from
// what it prints. The command-line tests, the benchmark and the end-to-end harness all start
// it here; `cli` runs the other commands (token, revoke, demo) on the same data file.
import { execFile, spawn as spawnChild, type ChildProcess, type SpawnOptions } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
const tsx = path.join(root, 'node_modules', '.bin', 'tsx');
const main = path.join(root, 'src', 'main.ts');

export type Spawn = (command: string, args: string[], options: SpawnOptions) => ChildProcess;

export interface ServerProcessOptions {
  /** More options for `start`, such as `['--seed-large', '5000']`. */
  args?: string[];
  /** Starts the process; the end-to-end harness passes its own, which tracks every child. */
  spawn?: Spawn;
}

export interface CliResult {
  code: number;
  stdout: string;
  stderr: string;
}

export interface Token {
  userId: string;
  token: string;
}

export interface ServerProcess {
  /** `http://127.0.0.1:<port>`; the API is under `api`. */
  origin: string;
  api: string;
  /** In a folder of its own that `stop` removes; the folder does not exist before the server makes it. */
  dataFile: string;
  /** The `tsx` launcher; the server runs in a child of it. */
  child: ChildProcess;
  /** Runs a command of the server's command line on this data file. */
  cli(...args: string[]): Promise<CliResult>;
  /** A fresh bearer token for a user, made by the `token` command. */
  token(login: string): Promise<Token>;
  /** Ends the server (SIGTERM, as at logout) and removes its data; safe to call twice. */
  stop(): Promise<void>;
}

function cliOn(dataFile: string) {
  return (...args: string[]) =>
    new Promise<CliResult>((resolve) => {
      execFile(tsx, [main, ...args, '--data', dataFile], { cwd: root }, (error, stdout, stderr) => {
        const code = error ? (typeof error.code === 'number' ? error.code : 1) : 0;
        resolve({ code, stdout, stderr });
      });
    });
}

/** Resolves with the origin the server prints once it listens; rejects if it ends before. */
function listeningOrigin(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const match = /server on (http:\/\/\S+) \(API/.exec(out);
      if (match) resolve(match[1]!);
    });
    child.once('error', (error) => reject(new Error(`cannot start ${tsx} (run npm ci in server/): ${error.message}`)));
    child.once('exit', (code, signal) => reject(new Error(`the server ended (${code ?? signal}) before it listened: ${out}`)));
  });
}

export async function startServerProcess(options: ServerProcessOptions = {}): Promise<ServerProcess> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plumwick-server-'));
  const dataFile = path.join(dir, 'data', 'server.sqlite');
  const spawn = options.spawn ?? spawnChild;
  const child = spawn(tsx, [main, 'start', '--port', '0', '--data', dataFile, ...(options.args ?? [])], {
    cwd: root,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise<void>((resolve) => {
    child.once('exit', () => resolve());
    child.once('error', () => resolve());
  });
  let stopping: Promise<void> | undefined;
  const stop = () =>
    (stopping ??= (async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
      fs.rmSync(dir, { recursive: true, force: true });
    })());

  try {
    const origin = await listeningOrigin(child);
    const cli = cliOn(dataFile);
    return {
      origin,
      api: `${origin}/api`,
      dataFile,
      child,
      cli,
      async token(login) {
        const { code, stdout, stderr } = await cli('token', login);
        if (code !== 0) throw new Error(`no token for ${login}: ${stderr}`);
        const [userId, token] = stdout.trim().split(' ');
        return { userId: userId!, token: token! };
      },
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
