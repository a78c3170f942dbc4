// Benchmark: does the program's memory keep growing? The real program under
// Xvfb with openbox and xcompmgr, signed in with no server reachable (so that
// vu is shown in full), runs three phases back to back: the pet animating alone, typing and click bursts every few seconds (animation
// switches), and the window hidden by Ctrl+Shift+P. Every minute it prints
// PSS and anonymous memory, file descriptors and threads of the host, web
// and network processes, and the page's JavaScript heap as the engine
// reports it. The floor (shared/floor) animates on a desktop of its own
// during the first phase, measured the same way (its JavaScript heap too), as
// the reference for what the engine alone does.
// At the end: growth per hour of each, fitted over the end of each phase.
// The web process's anonymous memory is also split into the malloc heap and
// the rest (the JavaScript engine's heaps, the GL driver's buffers). At the
// start and at the end of each phase the benchmark has the engine run a full
// collection and reads the web process again once the freed pages are given
// back: the difference is what the phase left retained, where the fitted
// growth also holds garbage that the engine has not collected yet.
//
//   npx tsx bench/memory-growth.ts      (needs e2e/build.sh first)
//   PHASE_MINUTES=30   length of each phase
//   FIT_MINUTES=20     the fit covers the last this many minutes of a phase (at most two thirds of it)
//   SAMPLE_SECONDS=60  BURST_SECONDS=5
//   PHASES=3           how many of the phases to run (1: only the animating pet, next to the floor)
//   PHASE=input        only this phase (animating, input or hidden), on a program started for it: three
//                      commands, one per phase, run side by side take one phase's time instead of three
//
// Prints figures; asserts nothing.
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { buildFloor, comm, processMemory, processTree, type ProcessMemory } from '../harness/cost';
import { memoryByKind } from '../harness/memory-map';
import { startDesktop, type Desktop } from '../harness/desktop';
import { floorRenderEnv } from '../harness/floor';
import { attachInspector, type PageInspector } from '../harness/js-heap';
import { startOfflinePet } from '../harness/offline-pet';
import { freePort } from '../harness/ports';
import { sleep, start, waitFor } from '../harness/processes';
import { petWindowId, windowFacts, xdotool } from '../harness/x11';
import { growthPerHour, type Sample } from './growth-fit';
import { startInputBursts } from './input-bursts';

const PHASE_MINUTES = Number(process.env.PHASE_MINUTES ?? 30);
const FIT_MINUTES = Math.min(Number(process.env.FIT_MINUTES ?? 20), (PHASE_MINUTES * 2) / 3);
const SAMPLE_SECONDS = Number(process.env.SAMPLE_SECONDS ?? 60);
const BURST_SECONDS = Number(process.env.BURST_SECONDS ?? 5);
/** How many of the phases to run, in order: 1 measures only the animating pet against the floor. */
const PHASES = Number(process.env.PHASES ?? 3);
const PHASE_NAMES = ['animating', 'input', 'hidden'] as const;
type PhaseName = (typeof PHASE_NAMES)[number];
const ONLY_PHASE = process.env.PHASE as PhaseName | undefined;
if (ONLY_PHASE !== undefined && !PHASE_NAMES.includes(ONLY_PHASE)) throw new Error(`PHASE must be one of ${PHASE_NAMES.join(', ')}`);
const RUN: readonly PhaseName[] = ONLY_PHASE ? [ONLY_PHASE] : PHASE_NAMES.slice(0, PHASES);
const STARTUP_SECONDS = 10;
/** After a forced collection: long enough for the engine's scavenger to give the freed pages back. */
const RETURN_SECONDS = Number(process.env.RETURN_SECONDS ?? 15);

const ROLES = { 'plumwick-pet': 'host', WebKitWebProces: 'web', WebKitNetworkPr: 'network' } as const;
type Role = (typeof ROLES)[keyof typeof ROLES];
type Series = 'pss' | 'anon' | 'malloc' | 'js';
const kib = (k: number) => k / 1024;

interface PhaseRecord {
  name: string;
  samples: Map<string, Sample[]>;
  /** The web processes' memory after a full collection at the phase's start and end. */
  collected: { key: string; start: Collected; end: Collected; minutes: number }[];
}

/** MiB of a web process after a full collection. */
interface Collected {
  anon: number;
  malloc: number;
  js: number;
}

function rolesOf(root: number): Map<Role, number> {
  const roles = new Map<Role, number>();
  for (const pid of processTree(root)) {
    const role = ROLES[comm(pid) as keyof typeof ROLES];
    if (role && !roles.has(role)) roles.set(role, pid);
  }
  return roles;
}

function record(phase: PhaseRecord, key: string, minutes: number, value: number): void {
  const list = phase.samples.get(key) ?? [];
  list.push({ minutes, value });
  phase.samples.set(key, list);
}

function describe(role: string, memory: ProcessMemory | null): string {
  if (!memory) return `${role} gone`;
  return `${role} PSS ${kib(memory.pssKiB).toFixed(1)} anon ${kib(memory.anonymousKiB).toFixed(1)} fd ${memory.fds} thr ${memory.threads}`;
}

/** A program under measurement: its process and its page's inspector. */
interface Watched {
  pid: number;
  inspector: PageInspector;
}

async function sampleJavaScriptHeap(phase: PhaseRecord, key: string, minutes: number, inspector: PageInspector): Promise<string> {
  const mib = (await inspector.javascriptHeapBytes().catch(() => NaN)) / 2 ** 20;
  record(phase, key, minutes, mib);
  return `JS heap ${mib.toFixed(2)}`;
}

function mallocMiB(pid: number): number {
  return kib(memoryByKind(pid).get('malloc heap')?.anonymousKiB ?? NaN);
}

/** A full collection in the page, then the web process's memory once the engine has given freed pages back. */
async function afterCollection(webPid: number, inspector: PageInspector): Promise<Collected> {
  await inspector.send('Heap.gc');
  await sleep(RETURN_SECONDS * 1000);
  const js = (await inspector.javascriptHeapBytes().catch(() => NaN)) / 2 ** 20;
  return { anon: kib(processMemory(webPid)?.anonymousKiB ?? NaN), malloc: mallocMiB(webPid), js };
}

const describeCollected = (c: Collected) => `anon ${c.anon.toFixed(1)} malloc ${c.malloc.toFixed(1)} JS heap ${c.js.toFixed(2)}`;

async function runPhase(name: string, program: Watched, floor?: Watched): Promise<PhaseRecord> {
  const phase: PhaseRecord = { name, samples: new Map(), collected: [] };
  const programRoles = rolesOf(program.pid);
  const floorWeb = floor === undefined ? undefined : rolesOf(floor.pid).get('web');
  const collectible: [string, number | undefined, PageInspector | undefined][] = [
    ['web', programRoles.get('web'), program.inspector],
    ['floor-web', floorWeb, floor?.inspector],
  ];
  const collectAll = async (when: string) => {
    const found = new Map<string, Collected>();
    for (const [key, pid, inspector] of collectible) {
      if (pid === undefined || inspector === undefined) continue;
      const collected = await afterCollection(pid, inspector);
      console.log(`[${name} ${when}] ${key} after a full collection: ${describeCollected(collected)}   (MiB; load ${loadavg()[0].toFixed(1)})`);
      found.set(key, collected);
    }
    return found;
  };
  const atStart = await collectAll('start');
  const started = Date.now();
  for (let sample = 0; sample * SAMPLE_SECONDS <= PHASE_MINUTES * 60; sample++) {
    await sleep(Math.max(0, started + sample * SAMPLE_SECONDS * 1000 - Date.now()));
    const minutes = (Date.now() - started) / 60_000;
    const parts: string[] = [];
    for (const [role, pid] of programRoles) {
      const memory = processMemory(pid);
      parts.push(describe(role, memory));
      if (memory) {
        record(phase, `${role} pss`, minutes, kib(memory.pssKiB));
        record(phase, `${role} anon`, minutes, kib(memory.anonymousKiB));
      }
      if (memory && role === 'web') {
        const malloc = mallocMiB(pid);
        record(phase, 'web malloc', minutes, malloc);
        parts.push(`web malloc ${malloc.toFixed(1)}`);
      }
    }
    parts.push(await sampleJavaScriptHeap(phase, 'web js', minutes, program.inspector));
    if (floor !== undefined && floorWeb !== undefined) {
      const memory = processMemory(floorWeb);
      parts.push(describe('floor web', memory));
      if (memory) {
        record(phase, 'floor-web pss', minutes, kib(memory.pssKiB));
        record(phase, 'floor-web anon', minutes, kib(memory.anonymousKiB));
        record(phase, 'floor-web malloc', minutes, mallocMiB(floorWeb));
      }
      parts.push(await sampleJavaScriptHeap(phase, 'floor-web js', minutes, floor.inspector));
    }
    console.log(`[${name} ${minutes.toFixed(1).padStart(5)} min] ${parts.join(' | ')}   (MiB; load ${loadavg()[0].toFixed(1)})`);
  }
  const minutes = (Date.now() - started) / 60_000;
  for (const [key, end] of await collectAll('end')) {
    const start = atStart.get(key);
    if (start) phase.collected.push({ key, start, end, minutes });
  }
  return phase;
}

async function hidePetWindow(desktop: Desktop, programPid: number): Promise<void> {
  const id = await petWindowId(desktop, programPid);
  await xdotool(desktop, 'key', 'ctrl+shift+p');
  await waitFor('the pet window hidden', async () => !(await windowFacts(desktop, id)).mapped, 5_000);
}

function mean(samples: Sample[] | undefined, fromMinutes: number): number {
  const window = (samples ?? []).filter((s) => s.minutes >= fromMinutes);
  return window.reduce((sum, s) => sum + s.value, 0) / window.length;
}

function report(phases: PhaseRecord[]): void {
  const fitFrom = PHASE_MINUTES - FIT_MINUTES;
  console.log(`\ngrowth per hour, least-squares fit over minutes ${fitFrom.toFixed(0)}-${PHASE_MINUTES} of each phase (MiB/h; aim: at most 1)`);
  const keys: [string, Series][] = [];
  for (const role of ['host', 'web', 'network', 'floor-web'] as const) for (const series of ['pss', 'anon'] as const) keys.push([role, series]);
  keys.push(['web', 'malloc'], ['floor-web', 'malloc'], ['web', 'js'], ['floor-web', 'js']);
  console.log(`${''.padEnd(16)}${phases.map((p) => p.name.padStart(12)).join('')}`);
  for (const [role, series] of keys) {
    const key = `${role} ${series}`;
    if (!phases.some((p) => p.samples.has(key))) continue;
    const cells = phases.map((p) => {
      const slope = growthPerHour(p.samples.get(key) ?? [], fitFrom);
      return (Number.isNaN(slope) ? '-' : slope.toFixed(2)).padStart(12);
    });
    console.log(`${key.padEnd(16)}${cells.join('')}`);
  }
  console.log(`\nretained over each phase: after a full collection at its end against one at its start (MiB/h)`);
  for (const phase of phases) {
    for (const { key, start, end, minutes } of phase.collected) {
      const perHour = (from: number, to: number) => (((to - from) * 60) / minutes).toFixed(2);
      console.log(
        `${`${phase.name} ${key}`.padEnd(22)} anon ${perHour(start.anon, end.anon)} (${start.anon.toFixed(1)} -> ${end.anon.toFixed(1)}), ` +
          `malloc ${perHour(start.malloc, end.malloc)} (${start.malloc.toFixed(1)} -> ${end.malloc.toFixed(1)}), ` +
          `JS heap ${perHour(start.js, end.js)} (${start.js.toFixed(2)} -> ${end.js.toFixed(2)})`,
      );
    }
  }
  const first = phases[0];
  if (!first?.samples.has('floor-web pss')) return;
  const gap = (series: Series) =>
    mean(first.samples.get(`web ${series}`), fitFrom) - mean(first.samples.get(`floor-web ${series}`), fitFrom);
  console.log(
    `\nweb process above the floor's in phase ${first.name}, mean of the fitted window (aim: at most 20 MiB): ` +
      `PSS ${gap('pss').toFixed(1)} MiB, anonymous ${gap('anon').toFixed(1)} MiB`,
  );
}

async function main() {
  console.log(`phases of ${PHASE_MINUTES} min, a sample every ${SAMPLE_SECONDS} s, fit over the last ${FIT_MINUTES} min of each`);
  console.log(`load average ${loadavg().map((load) => load.toFixed(1)).join(' ')} at the start: memory figures do not depend on it`);
  const withFloor = RUN.includes('animating');
  const floorBinary = withFloor ? buildFloor(fileURLToPath(new URL('../..', import.meta.url))) : undefined;
  const desktop = await startDesktop({ windowManager: true, compositor: true });
  const floorDesktop = withFloor ? await startDesktop({ windowManager: true, compositor: true }) : undefined;
  try {
    const pet = await startOfflinePet(desktop);
    const watched = { pid: pet.program.pid, inspector: pet.inspector };
    const phases: PhaseRecord[] = [];
    try {
      if (floorBinary !== undefined && floorDesktop !== undefined) {
        const floorPort = await freePort();
        const floor = start(floorBinary, [], {
          env: { ...floorDesktop.env, ...floorRenderEnv(), WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${floorPort}` },
        });
        await sleep(STARTUP_SECONDS * 1000);
        const floorInspector = await attachInspector(floorPort);
        try {
          phases.push(await runPhase('animating', watched, { pid: floor.child.pid!, inspector: floorInspector }));
        } finally {
          floorInspector.close();
          await floor.stop();
        }
      } else {
        await sleep(STARTUP_SECONDS * 1000);
      }
      if (RUN.includes('input')) {
        const stopBursts = startInputBursts(desktop, BURST_SECONDS * 1000);
        try {
          phases.push(await runPhase('input', watched));
        } finally {
          await stopBursts();
        }
      }
      if (RUN.includes('hidden')) {
        await hidePetWindow(desktop, pet.program.pid);
        phases.push(await runPhase('hidden', watched));
      }
      report(phases);
    } finally {
      await pet.stop();
    }
  } finally {
    await floorDesktop?.stop();
    await desktop.stop();
  }
}

await main();
