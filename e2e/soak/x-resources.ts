// The X resources the program's clients hold, from `xrestop -b` (one block
// per client). xrestop rarely knows a client's process, so the program's
// clients are told apart by when they appear: those that were not there
// before the program started. A client seen in only one of two readings a
// moment apart (xdotool) is left out, before and after.
import type { Desktop } from '../harness/desktop';
import { run, sleep } from '../harness/processes';

export interface XClient {
  base: string;
  identifier: string;
  windows: number;
  pixmaps: number;
  pictures: number;
  gcs: number;
  pixmapBytes: number;
}

export interface XCounts {
  clients: number;
  windows: number;
  pixmaps: number;
  pictures: number;
  gcs: number;
  pixmapKiB: number;
}

/** The clients in one batch reading of xrestop: a line `N - identifier ( PID: … ):` and its indented fields. */
export function parseXrestop(output: string): XClient[] {
  const clients: XClient[] = [];
  for (const block of output.split(/^(?=\d+ - )/m)) {
    const field = (name: string) => new RegExp(`^\\s+${name}\\s*:\\s*~?(\\S+)`, 'm').exec(block)?.[1];
    const base = field('res_base');
    if (base === undefined) continue;
    const number = (name: string) => Number(field(name) ?? 0);
    clients.push({
      base,
      identifier: /^\d+ - (.*?) \( PID:/.exec(block)?.[1] ?? '',
      windows: number('windows'),
      pixmaps: number('pixmaps'),
      pictures: number('pictures'),
      gcs: number('GCs'),
      pixmapBytes: number('pixmap bytes'),
    });
  }
  return clients;
}

async function readClients(desktop: Desktop): Promise<XClient[]> {
  return parseXrestop(await run('xrestop', ['-b', '-m', '1'], desktop.env));
}

/**
 * The clients in two readings a second apart: a passing client (xdotool) is in one only. xrestop itself is
 * left out by name: the server hands each run of it the same freed id.
 */
async function lastingClients(desktop: Desktop): Promise<XClient[]> {
  const first = new Set((await readClients(desktop)).map((client) => client.base));
  await sleep(1000);
  return (await readClients(desktop)).filter((client) => first.has(client.base) && client.identifier !== 'xrestop');
}

export interface XResourceWatch {
  /** The program's clients' resources now. */
  read(): Promise<XCounts>;
}

/** Call before the program starts: the clients there now are the desktop's own. */
export async function watchXResources(desktop: Desktop): Promise<XResourceWatch> {
  const before = new Set((await lastingClients(desktop)).map((client) => client.base));
  return {
    async read() {
      const ours = (await lastingClients(desktop)).filter((client) => !before.has(client.base));
      const sum = (pick: (client: XClient) => number) => ours.reduce((total, client) => total + pick(client), 0);
      return {
        clients: ours.length,
        windows: sum((c) => c.windows),
        pixmaps: sum((c) => c.pixmaps),
        pictures: sum((c) => c.pictures),
        gcs: sum((c) => c.gcs),
        pixmapKiB: Math.round(sum((c) => c.pixmapBytes) / 1024),
      };
    },
  };
}
