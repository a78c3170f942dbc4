// What a process tree holds at one moment, summed over its processes (the
// host, the web engine's processes and their sandbox helpers), and the CPU
// time it has used so far.
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { comm, processMemory, processTree, ticks } from './cost';

export interface TreeReading {
  pssKiB: number;
  /** Anonymous memory: unlike PSS, it does not move when other programs map the same libraries. */
  anonymousKiB: number;
  fds: number;
  threads: number;
  processes: number;
  /** utime + stime of the processes alive now, in clock ticks. */
  cpuTicks: number;
}

export function readTree(root: number): TreeReading {
  return readProcesses(processTree(root));
}

/** The same for these processes (those still running), without looking for the tree again. */
export function readProcesses(pids: readonly number[]): TreeReading {
  const reading: TreeReading = { pssKiB: 0, anonymousKiB: 0, fds: 0, threads: 0, processes: 0, cpuTicks: 0 };
  for (const pid of pids) {
    const memory = processMemory(pid);
    if (!memory) continue;
    reading.processes++;
    reading.pssKiB += memory.pssKiB;
    reading.anonymousKiB += memory.anonymousKiB;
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

/** What a descriptor is, from its link: socket, pipe, anon_inode:[eventfd], memfd, /dev/dri, or the file's folder. */
function descriptorKind(link: string): string {
  const kind = /^(socket|pipe|anon_inode:\[?[\w-]+|\/memfd)/.exec(link)?.[1];
  return kind ?? link.slice(0, link.lastIndexOf('/') + 1);
}

/**
 * What the tree holds, by process, as counts of "process fd kind" and "process thread name": the
 * difference of two of them says which descriptors or threads came or went.
 */
export function treeHoldings(root: number): Map<string, number> {
  const held = new Map<string, number>();
  const add = (key: string) => held.set(key, (held.get(key) ?? 0) + 1);
  for (const pid of processTree(root)) {
    const name = comm(pid);
    try {
      for (const fd of readdirSync(`/proc/${pid}/fd`)) add(`${name} fd ${descriptorKind(readlinkSync(`/proc/${pid}/fd/${fd}`))}`);
      for (const tid of readdirSync(`/proc/${pid}/task`)) add(`${name} thread ${readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim()}`);
    } catch {
      // gone, or a descriptor closed while read
    }
  }
  return held;
}

/** "+2 WebKitNetworkProcess fd socket, -1 WebKitWebProcess thread HeapHelper": what changed from `before` to `after`. */
export function holdingsChange(before: Map<string, number>, after: Map<string, number>): string {
  const keys = [...new Set([...before.keys(), ...after.keys()])].sort();
  return keys
    .map((key) => ({ key, change: (after.get(key) ?? 0) - (before.get(key) ?? 0) }))
    .filter(({ change }) => change !== 0)
    .map(({ key, change }) => `${change > 0 ? '+' : ''}${change} ${key}`)
    .join(', ');
}
