// CPU and memory of a process tree, read from /proc, the way the floor's
// measuring script reads them.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import type { Desktop } from './desktop';
import { sleep, start } from './processes';

export const TICKS_PER_SECOND = 100;

/** The process tree under `pid` (itself first), from one pass over /proc. */
export function processTree(pid: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), Number(entry)]);
    } catch {
      // gone
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

/** CPU time (utime + stime) a process has used so far, in clock ticks (0 when it is gone). */
export function ticks(pid: number): number {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]); // utime + stime
  } catch {
    return 0;
  }
}

export function comm(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
}

/** Whether the process runs (a zombie does not). */
export function alive(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

/** Proportional set size in KiB (0 when the process is gone). */
export function pssKiB(pid: number): number {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
}

export function rssKiB(pid: number): number {
  try {
    return Number(/^VmRSS:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/** Percent of one core the whole tree used over `seconds`. */
export async function treeCpuPercent(pid: number, seconds: number): Promise<number> {
  const sum = () => processTree(pid).reduce((total, p) => total + ticks(p), 0);
  const before = sum();
  await sleep(seconds * 1000);
  return ((sum() - before) / (seconds * TICKS_PER_SECOND)) * 100;
}

export interface Footprint {
  process: string;
  pid: number;
  rssMiB: number;
  pssMiB: number;
}

export function treeFootprint(pid: number): Footprint[] {
  return processTree(pid).map((p) => ({
    process: comm(p),
    pid: p,
    rssMiB: rssKiB(p) / 1024,
    pssMiB: pssKiB(p) / 1024,
  }));
}

export interface ProcessMemory {
  pssKiB: number;
  /** Anonymous memory (heaps, stacks): what a leak grows, unlike shared library pages. */
  anonymousKiB: number;
  fds: number;
  threads: number;
}

/** Memory, open file descriptors and threads of one process; null when it is gone. */
export function processMemory(pid: number): ProcessMemory | null {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
    const threads = Number(/^Threads:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
    return { pssKiB: field('Pss'), anonymousKiB: field('Anonymous'), fds: readdirSync(`/proc/${pid}/fd`).length, threads };
  } catch {
    return null;
  }
}

/** Ticks of one thread of a process (the main thread has the process's id). */
export function threadTicks(pid: number, tid: number): number {
  try {
    const fields = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}

export const ticksToMs = (count: number) => (count * 1000) / TICKS_PER_SECOND;

export interface ThreadCpu {
  /** Process and thread names, as "WebKitWebProcess/HeapHelper". */
  thread: string;
  percent: number;
}

function threadsOf(pid: number): number[] {
  try {
    return readdirSync(`/proc/${pid}/task`).map(Number);
  } catch {
    return [];
  }
}

function threadName(pid: number, tid: number): string {
  try {
    return `${comm(pid)}/${readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim()}`;
  } catch {
    return `${comm(pid)}/?`;
  }
}

/**
 * Percent of one core over `seconds`, for the whole tree, for each process in
 * it and for each thread (busiest first, threads of one name added up): where
 * a process's time goes.
 */
export async function treeCpuByProcess(
  pid: number,
  seconds: number,
): Promise<{ total: number; processes: { process: string; percent: number }[]; threads: ThreadCpu[] }> {
  const pids = processTree(pid);
  const threads = pids.flatMap((p) => threadsOf(p).map((tid) => ({ pid: p, tid, name: threadName(p, tid) })));
  const before = pids.map(ticks);
  const threadsBefore = threads.map((t) => threadTicks(t.pid, t.tid));
  await sleep(seconds * 1000);
  const percent = (used: number) => (used / (seconds * TICKS_PER_SECOND)) * 100;
  const processes = pids.map((p, i) => ({ process: comm(p), percent: percent(ticks(p) - before[i]) }));
  const byName = new Map<string, number>();
  threads.forEach((t, i) => byName.set(t.name, (byName.get(t.name) ?? 0) + threadTicks(t.pid, t.tid) - threadsBefore[i]));
  const busiest = [...byName].map(([thread, used]) => ({ thread, percent: percent(used) })).sort((a, b) => b.percent - a.percent);
  return { total: processes.reduce((sum, p) => sum + p.percent, 0), processes, threads: busiest };
}

/** shared/ sits beside the main checkout; a linked worktree finds it through the repository it shares. */
function floorSource(root: string): string {
  if (process.env.FLOOR_SOURCE) return process.env.FLOOR_SOURCE;
  const commonDir = execFileSync('git', ['-C', root, 'rev-parse', '--path-format=absolute', '--git-common-dir'], { encoding: 'utf8' }).trim();
  return [root, dirname(commonDir)].map((checkout) => `${checkout}/../shared/floor/floor.c`).find(existsSync) ?? `${root}/../shared/floor/floor.c`;
}

/**
 * Builds shared/floor's bare WebKitGTK window into build/bench and answers its
 * path. FLOOR_SOURCE names floor.c where shared/ is not beside the checkout.
 */
export function buildFloor(root: string): string {
  const out = `${root}/build/bench`;
  mkdirSync(out, { recursive: true });
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1', 'gtk+-3.0'], { encoding: 'utf8' });
  execFileSync('sh', ['-c', `gcc -O2 "${floorSource(root)}" -o "${out}/floor" ${flags}`]);
  return `${out}/floor`;
}

export interface IdleCost {
  footprint: Footprint[];
  /** Percent of one core. */
  cpu: number;
  pss: number;
}

/** Starts `command` on the desktop, lets it settle, then reads its tree's memory and its CPU over `cpuSeconds`. */
export async function idleCost(
  desktop: Desktop,
  command: string,
  { env = {}, settleSeconds = 10, cpuSeconds = 30 }: { env?: NodeJS.ProcessEnv; settleSeconds?: number; cpuSeconds?: number } = {},
): Promise<IdleCost> {
  const started = start(command, [], { env: { ...desktop.env, ...env } });
  await sleep(settleSeconds * 1000);
  const footprint = treeFootprint(started.child.pid!);
  const cpu = await treeCpuPercent(started.child.pid!, cpuSeconds);
  await started.stop();
  return { footprint, cpu, pss: footprint.reduce((sum, p) => sum + p.pssMiB, 0) };
}
