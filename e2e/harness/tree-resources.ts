// What a process tree holds at one moment, summed over its processes (the
// host, the web engine's processes and their sandbox helpers), and the CPU
// time it has used so far.
import { readFileSync } from 'node:fs';
import { comm, processMemory, processTree, ticks } from './cost';

export interface TreeReading {
  pssKiB: number;
  fds: number;
  threads: number;
  processes: number;
  /** utime + stime of the processes alive now, in clock ticks. */
  cpuTicks: number;
}

export function readTree(root: number): TreeReading {
  const reading: TreeReading = { pssKiB: 0, fds: 0, threads: 0, processes: 0, cpuTicks: 0 };
  for (const pid of processTree(root)) {
    const memory = processMemory(pid);
    if (!memory) continue;
    reading.processes++;
    reading.pssKiB += memory.pssKiB;
    reading.fds += memory.fds;
    reading.threads += memory.threads;
    reading.cpuTicks += ticks(pid);
  }
  return reading;
}

/** The running process of this name (as /proc cuts it) among the children of `parent`, if any. */
export function childNamed(parent: number, name: string): number | undefined {
  return processTree(parent).find((pid) => pid !== parent && comm(pid) === name);
}

export const loadAverage = (): number => Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
