// Where the page's web process's memory goes, next to the floor's
// (shared/floor: the bare engine drawing one WebGL canvas): the real program
// under Xvfb with openbox and xcompmgr, signed in with no server reachable
// (vu in full), and the floor on a desktop of its own, both left to settle.
// Then for each web process: PSS and anonymous memory by what the mappings
// hold (malloc heap, other anonymous memory, shared memory, fonts, libraries,
// other files), the fonts mapped, the JavaScript heap as the engine reports
// it, and the page's live JavaScript objects by class (a heap snapshot, taken
// last since it runs a full collection).
//
//   npx tsx bench/memory-breakdown.ts      (needs e2e/build.sh first)
//   SETTLE_SECONDS=120 TOP=20
// Prints figures; asserts nothing.
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { buildFloor, comm, processTree } from '../harness/cost';
import { startDesktop } from '../harness/desktop';
import { floorRenderEnv } from '../harness/floor';
import { parseHeapSnapshot, totalsByClass } from '../harness/heap-snapshot';
import { attachInspector, type PageInspector } from '../harness/js-heap';
import { memoryByKind, type KindTotals, type MappingKind } from '../harness/memory-map';
import { startOfflinePet } from '../harness/offline-pet';
import { freePort } from '../harness/ports';
import { sleep, start, waitFor } from '../harness/processes';

const SETTLE_SECONDS = Number(process.env.SETTLE_SECONDS ?? 120);
const TOP = Number(process.env.TOP ?? 20);
const KINDS: MappingKind[] = ['anonymous', 'malloc heap', 'shared memory', 'stacks', 'fonts', 'libraries', 'other files'];

const mib = (kib: number) => (kib / 1024).toFixed(1);

function webProcessOf(root: number): number {
  const pid = processTree(root).find((p) => comm(p) === 'WebKitWebProces');
  if (pid === undefined) throw new Error(`no web process under ${root}`);
  return pid;
}

function fontsMapped(pid: number): string[] {
  const names = readFileSync(`/proc/${pid}/maps`, 'utf8')
    .split('\n')
    .map((line) => line.split(/\s+/).slice(5).join(' '))
    .filter((name) => /\.(ttf|otf|ttc)$/i.test(name));
  return [...new Set(names)];
}

async function liveByClass(inspector: PageInspector): Promise<[string, { count: number; bytes: number }][]> {
  const snapshot = parseHeapSnapshot(await inspector.heapSnapshot());
  return [...totalsByClass(snapshot)].sort((a, b) => b[1].bytes - a[1].bytes);
}

async function main() {
  const floorBinary = buildFloor(fileURLToPath(new URL('../..', import.meta.url)));
  const desktop = await startDesktop({ windowManager: true, compositor: true });
  const floorDesktop = await startDesktop({ windowManager: true, compositor: true });
  try {
    const pet = await startOfflinePet(desktop);
    const floorPort = await freePort();
    const floor = start(floorBinary, [], {
      env: { ...floorDesktop.env, ...floorRenderEnv(), WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${floorPort}` },
    });
    try {
      const floorInspector = await attachInspector(floorPort);
      await sleep(SETTLE_SECONDS * 1000);
      const webs = { pet: webProcessOf(pet.program.pid), floor: await waitFor('the floor web process', async () => processTree(floor.child.pid!).find((p) => comm(p) === 'WebKitWebProces'), 10_000) };
      const kinds = { pet: memoryByKind(webs.pet), floor: memoryByKind(webs.floor) };
      const jsHeap = { pet: await pet.inspector.javascriptHeapBytes(), floor: await floorInspector.javascriptHeapBytes() };
      console.log(`after ${SETTLE_SECONDS} s, load average ${loadavg()[0].toFixed(1)}; MiB, PSS / anonymous`);
      console.log(`${''.padEnd(16)}${'pet web'.padStart(16)}${'floor web'.padStart(16)}${'difference'.padStart(16)}`);
      const none: KindTotals = { pssKiB: 0, anonymousKiB: 0 };
      const sum = (m: Map<MappingKind, KindTotals>, f: keyof KindTotals) => [...m.values()].reduce((s, t) => s + t[f], 0);
      const row = (label: string, a: KindTotals, b: KindTotals) =>
        console.log(
          `${label.padEnd(16)}${`${mib(a.pssKiB)} / ${mib(a.anonymousKiB)}`.padStart(16)}${`${mib(b.pssKiB)} / ${mib(b.anonymousKiB)}`.padStart(16)}` +
            `${`${mib(a.pssKiB - b.pssKiB)} / ${mib(a.anonymousKiB - b.anonymousKiB)}`.padStart(16)}`,
        );
      for (const kind of KINDS) row(kind, kinds.pet.get(kind) ?? none, kinds.floor.get(kind) ?? none);
      const whole = (m: Map<MappingKind, KindTotals>) => ({ pssKiB: sum(m, 'pssKiB'), anonymousKiB: sum(m, 'anonymousKiB') });
      row('whole process', whole(kinds.pet), whole(kinds.floor));
      console.log(`JavaScript heap (engine's report): pet ${(jsHeap.pet / 2 ** 20).toFixed(1)}, floor ${(jsHeap.floor / 2 ** 20).toFixed(1)}`);
      console.log(`\nfonts mapped by the pet's web process:\n  ${fontsMapped(webs.pet).join('\n  ') || '(none)'}`);
      console.log(`fonts mapped by the floor's web process:\n  ${fontsMapped(webs.floor).join('\n  ') || '(none)'}`);

      for (const [name, inspector] of [['pet', pet.inspector], ['floor', floorInspector]] as const) {
        const classes = await liveByClass(inspector);
        const live = classes.reduce((s, [, t]) => s + t.bytes, 0);
        console.log(`\n${name}: live JavaScript objects after a full collection, ${(live / 2 ** 20).toFixed(2)} MiB; largest classes (KiB, count)`);
        for (const [className, t] of classes.slice(0, TOP)) {
          console.log(`${(t.bytes / 1024).toFixed(1).padStart(10)} ${String(t.count).padStart(8)}  ${className}`);
        }
      }
      floorInspector.close();
    } finally {
      await floor.stop();
      await pet.stop();
    }
  } finally {
    await floorDesktop.stop();
    await desktop.stop();
  }
}

await main();
