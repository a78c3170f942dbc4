// Figures for task synchronisation: one 5000-task poll answer processed
// (own tasks kept, overdue counted, compared with 5000 stored tasks of which
// 50 are new) in Node and in headless Chromium, median and p95 against a
// 10 ms target; and the heap before and after 200 drop-and-reconnect cycles
// of the live stream against a loopback server. Run `npm run bench:sync`.
import './define-server-addresses';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { ServerResponse } from 'node:http';
import { build } from 'vite';
import { launchBrowser } from '../browser-tests/harness';
import { figures } from './figures';
import { connectLiveEvents } from '../src/shared/api/live-events';
import { startApiTestServer } from '../src/shared/api/test-api-server';
import type { Task } from '../src/shared/api/records';
import { digestPoll } from '../src/shared/sync/poll-digest';
import { startLiveStream } from '../src/shared/sync/live-stream';

const RUNS = 200;
const CYCLES = Number(process.env.BENCH_CYCLES ?? 200);

function taskLists(userId: string) {
  const make = (i: number): Task => ({
    id: `PW-${i}`,
    title: `任务 ${i}`,
    status: ['TODO', 'DOING', 'REVIEW', 'BLOCKED', 'DONE'][i % 5],
    taskType: 'TECH_BIZ',
    priority: `P${i % 4}`,
    assigneeId: userId,
    startedAt: i % 2 ? '2026-03-01T09:00:00+08:00' : null,
    estimatedDays: (i % 7) * 0.5,
  });
  const stored = Array.from({ length: 5000 }, (_, i) => make(i));
  const answer = Array.from({ length: 5000 }, (_, i) => (i < 50 ? { ...make(10000 + i), status: 'TODO' } : make(i)));
  return { stored, answer };
}

function inNode() {
  const { stored, answer } = taskLists('u1');
  const now = new Date('2026-06-01T12:00:00Z');
  const times: number[] = [];
  for (let i = 0; i < RUNS + 20; i++) {
    const started = performance.now();
    const digest = digestPoll(answer, 'u1', stored, now);
    if (digest.fresh.length !== 50) throw new Error('expected 50 new tasks');
    if (i >= 20) times.push(performance.now() - started);
  }
  return figures(times);
}

async function inChromium() {
  const outDir = await mkdtemp(join(tmpdir(), 'sync-bench-'));
  try {
    await build({
      configFile: false,
      logLevel: 'warn',
      build: {
        outDir,
        emptyOutDir: true,
        lib: { entry: fileURLToPath(new URL('../src/shared/sync/poll-digest.ts', import.meta.url)), name: 'SyncBench', formats: ['iife'], fileName: () => 'digest.js' },
      },
    });
    const script = await readFile(join(outDir, 'digest.js'), 'utf8');
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      await page.addScriptTag({ content: script });
      const { stored, answer } = taskLists('u1');
      const times = await page.evaluate(
        ({ stored, answer, runs }) => {
          const { digestPoll: digest } = (window as unknown as { SyncBench: { digestPoll: typeof digestPoll } }).SyncBench;
          const now = new Date('2026-06-01T12:00:00Z');
          const result: number[] = [];
          for (let i = 0; i < runs + 20; i++) {
            const started = performance.now();
            digest(answer, 'u1', stored, now);
            if (i >= 20) result.push(performance.now() - started);
          }
          return result;
        },
        { stored, answer, runs: RUNS },
      );
      return figures(times);
    } finally {
      await browser.close();
    }
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

async function reconnectHeap() {
  const server = await startApiTestServer();
  let stream: ServerResponse | null = null;
  let opened = 0;
  server.handle((_q, res) => {
    res.writeHead(200, { 'Content-Type': 'text/event-stream' });
    res.write(': hi\n\n');
    stream = res;
    opened++;
  });
  const warn = console.warn;
  console.warn = () => {};
  const gc = (globalThis as { gc?: () => void }).gc;
  const heap = () => (gc?.(), process.memoryUsage().heapUsed / 1024 / 1024);
  const live = startLiveStream({
    userId: 'u1',
    connect: (id, handlers) => connectLiveEvents(id, handlers, { baseUrl: () => `${server.origin}/api`, token: async () => 'tok' }),
    onEvent: () => {},
    // No waiting between cycles: the figure is about what each cycle leaves behind.
    timers: { setTimeout: (callback) => setTimeout(callback, 0), clearTimeout: (handle) => clearTimeout(handle as NodeJS.Timeout) },
  });
  const waitOpened = async (count: number) => {
    while (opened < count) await new Promise((resolve) => setTimeout(resolve, 2));
  };
  await waitOpened(1);
  await new Promise((resolve) => setTimeout(resolve, 50));
  const before = heap();
  for (let cycle = 1; cycle <= CYCLES; cycle++) {
    (stream as ServerResponse | null)?.destroy();
    await waitOpened(cycle + 1);
    server.requests.length = 0; // the test server's own record of requests is not the page's memory
  }
  await new Promise((resolve) => setTimeout(resolve, 200));
  const after = heap();
  live.stop();
  console.warn = warn;
  await server.close();
  return { cycles: CYCLES, connections: opened, heapBeforeMiB: +before.toFixed(2), heapAfterMiB: +after.toFixed(2), gc: gc !== undefined };
}

async function main() {
  console.log('poll answer of 5000 tasks, 50 new (target <= 10 ms):');
  console.log('  node    ', inNode());
  console.log('  chromium', await inChromium());
  console.log('live stream drop/reconnect:', await reconnectHeap());
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
