// CPU and memory of a process tree, read from /proc, the way the floor's
// measuring script reads them.
import { readdirSync, readFileSync } from 'node:fs';
import { sleep } from './processes';

const TICKS_PER_SECOND = 100;

function children(pid: number): number[] {
  const found: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) found.push(Number(entry));
    } catch {
      // gone
    }
  }
  return found;
}

export function processTree(pid: number): number[] {
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...children(all[i]));
  return all;
}

function ticks(pid: number): number {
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
