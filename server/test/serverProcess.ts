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
  readonly child: ChildProcess;
  /** What the server printed in its current run (with `--log`, a JSON line per request and answer). */
  output(): string;
  /** Ends the server (SIGTERM) and starts it again on the same port and data file, `downMs` later. */
  restart(downMs?: number): Promise<void>;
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
function listeningOrigin(child: ChildProcess, output: () => string): Promise<string> {
  return new Promise((resolve, reject) => {
    child.stdout!.on('data', () => {
      const match = /server on (http:\/\/\S+) \(API/.exec(output());
      if (match) resolve(match[1]!);
    });
    child.once('error', (error) => reject(new Error(`cannot start ${tsx} (run npm ci in server/): ${error.message}`)));
    child.once('exit', (code, signal) => reject(new Error(`the server ended (${code ?? signal}) before it listened: ${output()}`)));
  });
}

interface Launched {
  child: ChildProcess;
  origin: string;
  output(): string;
  stop(): Promise<void>;
}

/** One run of the server on `port` (0: a free one); `stop` ends it and waits until it has. */
async function launch(spawn: Spawn, dataFile: string, port: number, args: string[]): Promise<Launched> {
  const child = spawn(tsx, [main, 'start', '--port', String(port), '--data', dataFile, ...args], {
    cwd: root,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  child.stdout!.on('data', (chunk: Buffer) => (out += chunk.toString()));
  const output = () => out;
  const exited = new Promise<void>((resolve) => {
    child.once('exit', () => resolve());
    child.once('error', () => resolve());
  });
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
  };
  try {
    return { child, origin: await listeningOrigin(child, output), output, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

export async function startServerProcess(options: ServerProcessOptions = {}): Promise<ServerProcess> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plumwick-server-'));
  const dataFile = path.join(dir, 'data', 'server.sqlite');
  const spawn = options.spawn ?? spawnChild;
  const args = options.args ?? [];
  let current: Launched | undefined;
  let stopping: Promise<void> | undefined;
  const stop = () =>
    (stopping ??= (async () => {
      await current?.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    })());

  try {
    current = await launch(spawn, dataFile, 0, args);
    const { origin } = current;
    const port = Number(new URL(origin).port);
    const cli = cliOn(dataFile);
    return {
      origin,
      api: `${origin}/api`,
      dataFile,
      get child() {
        return current!.child;
      },
      output: () => current!.output(),
      async restart(downMs = 0) {
        await current!.stop();
        if (downMs > 0) await new Promise((resolve) => setTimeout(resolve, downMs));
        current = await launch(spawn, dataFile, port, args);
      },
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
