// Running the Windows program under Wine for the whole-program tests, and
// playing its page: the test build's stand-in engine connects to a loopback
// server the test runs and carries one JSON web message per line each way.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** A folder for this test file's outputs, removed when it ends. */
export const scratch = mkdtempSync(join(tmpdir(), 'plumwick-program-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

// Wine's helpers keep inherited pipes open: output goes to files.
export function runWine(exe, { env = {}, name = 'run', args = [] } = {}) {
  const out = join(scratch, `${name}.out`);
  const child = spawn('sh', ['-c', `exec wine "$@" >"${out}" 2>&1`, 'wine', exe, ...args], {
    env: { ...process.env, ...env },
    stdio: 'ignore',
  });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return { child, exited, output: () => readFileSync(out, 'utf8') };
}

export function withTimeout(promise, ms, what) {
  return Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error(`timed out: ${what}`)), ms).unref())]);
}

/** What `find` returns once it is truthy, asked `tries` times, 100 ms apart. */
export async function eventually(find, what, tries = 100) {
  for (let tried = 0; tried < tries; tried++) {
    const found = find();
    if (found) return found;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out: ${what}`);
}

// The test plays the page: one line per web message each way.
export class Page {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = [];
    this.messages = [];
    this.closed = false;
    let buffer = '';
    socket.on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      for (let end; (end = buffer.indexOf('\n')) >= 0; buffer = buffer.slice(end + 1)) {
        this.messages.push(JSON.parse(buffer.slice(0, end)));
        this.waiting = this.waiting.filter((w) => !w());
      }
    });
    // A program that ends answers nothing more: its waits fail at once. A
    // reset connection ends in 'close' too, after its 'error'.
    socket.on('error', () => {});
    socket.on('close', () => {
      this.closed = true;
      this.waiting = this.waiting.filter((w) => !w());
    });
  }
  next(predicate, what, ms = 20000) {
    return withTimeout(
      new Promise((resolve, reject) => {
        const check = () => {
          const index = this.messages.findIndex(predicate);
          if (index < 0) {
            if (this.closed) reject(new Error(`the program closed its page before ${what}`));
            return this.closed;
          }
          resolve(this.messages.splice(index, 1)[0]);
          return true;
        };
        if (!check()) this.waiting.push(check);
      }),
      ms,
      what,
    );
  }
  call(kind, name, args = {}, ms = 20000) {
    const id = this.nextId++;
    this.socket.write(JSON.stringify({ id, kind, name, args }) + '\n');
    return this.next((m) => m.id === id, `reply to ${name}`, ms);
  }
}

// Runs the test build `program` (a file) against a page played by the test:
// `body(program, page, { env, nextPage })`, where `env` is what the program
// was started with (copies started later need it too) and `nextPage(what)`
// waits for the next copy's page to connect.
export async function withTestBuild(programFile, name, body, env = {}) {
  const connections = [];
  const arrivals = [];
  const server = createServer((socket) => {
    connections.push(new Page(socket));
    arrivals.shift()?.();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const programEnv = { ...env, PLUMWICK_TEST_PAGE_PORT: String(server.address().port) };
  let taken = 0;
  const nextPage = async (what, ms = 60000) => {
    await withTimeout(new Promise((resolve) => (connections.length > taken ? resolve() : arrivals.push(resolve))), ms, what);
    return connections[taken++];
  };

  const program = runWine(programFile, { env: programEnv, name });
  try {
    const page = await nextPage('connection');
    await body(program, page, { env: programEnv, nextPage });
  } finally {
    program.child.kill();
    server.close();
    for (const page of connections) page.socket.destroy();
  }
}
