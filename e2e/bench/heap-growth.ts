// What the page's JavaScript heap keeps: the real program under Xvfb with
// openbox and xcompmgr, signed in with no server reachable (vu in full), a heap snapshot once it has settled and another some
// minutes later (with typing and click bursts in between unless BURST_SECONDS=0),
// compared by class, with the retaining path of the newest object of each
// class that grew. Taking a snapshot runs a full collection, so only what is
// still referenced shows.
//
//   npx tsx bench/heap-growth.ts      (needs e2e/build.sh first)
//   MINUTES=5 BURST_SECONDS=5 TOP=15
//   PATHS=Error,Array   print the retaining path of these classes' newest objects too
//   KEEP=/tmp/snaps     keep both snapshots there (before.json, after.json)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startDesktop } from '../harness/desktop';
import { compareByClass, parseHeapSnapshot, retainingPath } from '../harness/heap-snapshot';
import { startOfflinePet } from '../harness/offline-pet';
import { sleep } from '../harness/processes';
import { startInputBursts } from './input-bursts';

const MINUTES = Number(process.env.MINUTES ?? 5);
const BURST_SECONDS = Number(process.env.BURST_SECONDS ?? 5);
const TOP = Number(process.env.TOP ?? 15);
const SETTLE_SECONDS = 20;
const PATHS_FOR = 3;
const NAMED_PATHS = (process.env.PATHS ?? '').split(',').filter(Boolean);
const KEEP = process.env.KEEP;

async function main() {
  const desktop = await startDesktop({ windowManager: true, compositor: true });
  try {
    const pet = await startOfflinePet(desktop);
    const { inspector } = pet;
    await sleep(SETTLE_SECONDS * 1000);
    const stopBursts = BURST_SECONDS > 0 ? startInputBursts(desktop, BURST_SECONDS * 1000) : async () => {};
    try {
      const snapshot = async (name: string) => {
        const json = await inspector.heapSnapshot();
        if (KEEP) {
          mkdirSync(KEEP, { recursive: true });
          writeFileSync(join(KEEP, `${name}.json`), json);
        }
        return parseHeapSnapshot(json);
      };
      const before = await snapshot('before');
      await sleep(MINUTES * 60_000);
      const after = await snapshot('after');
      const live = (s: typeof before) => s.sizes.reduce((sum, size) => sum + size, 0) / 1024;
      console.log(`live heap: ${live(before).toFixed(0)} KiB, ${MINUTES} min later ${live(after).toFixed(0)} KiB`);
      const growth = compareByClass(before, after);
      console.log(`${'class'.padEnd(32)}${'count'.padStart(16)}${'KiB'.padStart(20)}`);
      for (const g of growth.slice(0, TOP)) {
        const counts = `${g.countBefore} -> ${g.countAfter}`;
        const kib = `${(g.bytesBefore / 1024).toFixed(1)} -> ${(g.bytesAfter / 1024).toFixed(1)}`;
        console.log(`${g.className.slice(0, 31).padEnd(32)}${counts.padStart(16)}${kib.padStart(20)}`);
      }
      const grown = growth.filter((c) => c.countAfter > c.countBefore).slice(0, PATHS_FOR).map((c) => c.className);
      for (const className of new Set([...grown, ...NAMED_PATHS])) {
        console.log(`\nnewest ${className}: ${retainingPath(after, className, before.maxId) ?? 'no path from the root'}`);
      }
    } finally {
      await stopBursts();
      await pet.stop();
    }
  } finally {
    await desktop.stop();
  }
}

await main();
