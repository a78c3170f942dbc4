// Benchmark of GET /tasks?pageSize=5000 with 5000 tasks: latency and throughput under wrk on
// loopback, and the server's memory. Starts its own server on a free port with a fresh data file
// and stops it at the end. Options: --duration <s> (10), --connections <n> (8), --tasks <n> (5000).
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { parseArgs } from 'node:util';
import { promisify } from 'node:util';
import { startServerProcess } from '../test/serverProcess.js';

const run = promisify(execFile);

const { values } = parseArgs({
  options: {
    duration: { type: 'string', default: '10' },
    connections: { type: 'string', default: '8' },
    tasks: { type: 'string', default: '5000' },
  },
});

/** Resident and peak memory of a process, in MiB. */
function memory(pid: number): { rss: number; peak: number } {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const field = (name: string) => Number(new RegExp(`${name}:\\s+(\\d+) kB`).exec(status)?.[1] ?? NaN) / 1024;
  return { rss: field('VmRSS'), peak: field('VmHWM') };
}

/** The node process that serves (tsx runs the program in a child of its own). */
async function serverPid(launcherPid: number): Promise<number> {
  const { stdout } = await run('ps', ['-o', 'pid=', '--ppid', String(launcherPid)]);
  const child = Number(stdout.trim().split('\n')[0]);
  return Number.isFinite(child) && child > 0 ? child : launcherPid;
}

async function main_(): Promise<void> {
  await run('wrk', ['--version']).catch((error: { code?: string }) => {
    if (error.code === 'ENOENT') throw new Error('wrk is missing: run scripts/install-deps.sh');
  });
  const server = await startServerProcess({ args: ['--seed-large', values.tasks] });
  try {
    const pid = await serverPid(server.child.pid!);
    const { token } = await server.token('boss');
    const url = `${server.api}/tasks?pageSize=5000&excludeArchived=true`;
    const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };

    const first = await fetch(url, { headers });
    const body = await first.text();
    const count = (JSON.parse(body) as { data: unknown[] }).data.length;
    const idle = memory(pid);

    // Sequential requests: the latency one client sees.
    const times: number[] = [];
    for (let i = 0; i < 30; i++) {
      const started = performance.now();
      await (await fetch(url, { headers })).arrayBuffer();
      times.push(performance.now() - started);
    }
    times.sort((a, b) => a - b);
    const at = (q: number) => times[Math.min(times.length - 1, Math.floor(q * times.length))]!.toFixed(1);

    const wrk = await run('wrk', [
      '-t2',
      `-c${values.connections}`,
      `-d${values.duration}s`,
      '--latency',
      '--timeout', '10s',
      '-H', `Authorization: Bearer ${token}`,
      '-H', 'Content-Type: application/json',
      url,
    ]);
    const loaded = memory(pid);

    console.log(`load average of the machine: ${os.loadavg().map((n) => n.toFixed(2)).join(' ')} (${os.cpus().length} cores)`);
    console.log(`tasks in the answer: ${count}, body ${(Buffer.byteLength(body) / 1024).toFixed(0)} KiB`);
    console.log(`sequential (30 requests, one client): p50 ${at(0.5)} ms, p90 ${at(0.9)} ms, max ${at(1)} ms`);
    console.log(`server memory before load: rss ${idle.rss.toFixed(0)} MiB`);
    console.log(`server memory after load: rss ${loaded.rss.toFixed(0)} MiB, peak ${loaded.peak.toFixed(0)} MiB`);
    console.log(`wrk, ${values.connections} connections, ${values.duration} s:`);
    console.log(wrk.stdout.trim());
  } finally {
    await server.stop();
  }
}

main_().catch((error: Error) => {
  console.error(error.message);
  process.exitCode = 1;
});
