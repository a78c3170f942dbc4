// A process's memory by what its mappings hold, read from /proc/PID/smaps:
// the malloc heap, other anonymous memory (the JavaScript engine's heaps,
// the GL driver's buffers), shared memory (buffers shared with the host),
// fonts, libraries and other files.
import { readFileSync } from 'node:fs';

export type MappingKind = 'malloc heap' | 'anonymous' | 'shared memory' | 'fonts' | 'libraries' | 'other files' | 'stacks';

export interface KindTotals {
  pssKiB: number;
  anonymousKiB: number;
}

export function mappingKind(name: string): MappingKind {
  if (name === '[heap]') return 'malloc heap';
  if (name === '' || name.startsWith('[anon')) return 'anonymous';
  if (name.startsWith('[stack')) return 'stacks';
  if (name.startsWith('/memfd:') || name.startsWith('/dev/shm/') || name.startsWith('/SYSV')) return 'shared memory';
  if (/\.(ttf|otf|ttc|pcf(\.gz)?|woff2?)( \(deleted\))?$/i.test(name)) return 'fonts';
  if (/\.so(\.[\d.]+)?( \(deleted\))?$/.test(name)) return 'libraries';
  return name.startsWith('[') ? 'anonymous' : 'other files';
}

/** PSS and anonymous KiB of one process by mapping kind; empty when the process is gone. */
export function memoryByKind(pid: number): Map<MappingKind, KindTotals> {
  const totals = new Map<MappingKind, KindTotals>();
  let text: string;
  try {
    text = readFileSync(`/proc/${pid}/smaps`, 'utf8');
  } catch {
    return totals;
  }
  let current: KindTotals | undefined;
  for (const line of text.split('\n')) {
    const header = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (header) {
      const kind = mappingKind(header[1].trim());
      current = totals.get(kind) ?? { pssKiB: 0, anonymousKiB: 0 };
      totals.set(kind, current);
      continue;
    }
    const field = /^(Pss|Anonymous):\s+(\d+) kB/.exec(line);
    if (field && current) {
      if (field[1] === 'Pss') current.pssKiB += Number(field[2]);
      else current.anonymousKiB += Number(field[2]);
    }
  }
  return totals;
}
