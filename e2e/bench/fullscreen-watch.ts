// Benchmark of the full-screen watch on the real program, signed in, on one
// 1920 by 1080 screen with openbox and xcompmgr, beside shared/floor in the
// same run:
// - how often the watch's X connection wakes the program over 60 s without
//   window changes, and over 60 s with another window toggled full-screen once
//   a second (a counting gdb breakpoint on the connection's event handler);
// - from running wmctrl to the page receiving `fullscreen-change` (median,
//   p95), over 60 more toggles without gdb;
// - CPU of the program's process and tree without window changes and during
//   those toggles, beside the floor's animating page, and while held back,
//   beside its static page.
// The machine's load average goes with each figure: other work on it slows
// everything measured here.
//
//   npx tsx bench/fullscreen-watch.ts            (needs e2e/build.sh first)
//
// Prints figures; asserts nothing.
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { countCalls } from '../harness/call-counter';
import { buildFloor, processTree, treeCpuByProcess } from '../harness/cost';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startOtherWindow, waitPetDrawn, type OtherWindow } from '../harness/other-window';
import { sleep, start } from '../harness/processes';
import { startServerProcess } from '../../server/test/serverProcess';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import type { PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

const SECONDS = Number(process.env.SECONDS_PER_PHASE ?? 60);
const CPU_SECONDS = Number(process.env.CPU_SECONDS ?? 30);
const SETTLE_SECONDS = 8;
const WATCH_HANDLER = 'plumwick::linux_shell::X11FullscreenSource::on_readable';
const root = fileURLToPath(new URL('../..', import.meta.url));

const load = () => `load ${loadavg()[0].toFixed(1)}`;
const percent = (value: number) => `${value.toFixed(2)}%`;
const ratio = (a: number, b: number) => (b > 0 ? `${(a / b).toFixed(2)}×` : 'n/a');

/** Toggles `window` full-screen once a second for `seconds`, ending where it began. */
async function toggleEverySecond(window: OtherWindow, seconds: number, onToggle: (on: boolean) => void = () => {}) {
  const startedAt = Date.now();
  for (let i = 1; i <= seconds; i++) {
    const on = i % 2 === 1;
    onToggle(on);
    await window.setFullscreen(on);
    const due = startedAt + i * 1000;
    if (due > Date.now()) await sleep(due - Date.now());
  }
  if (seconds % 2 === 1) await window.setFullscreen(false);
}

// Keeps the wall-clock time of each `fullscreen-change` the page receives.
const RECORD_CHANGES = `
  window.__fullscreenChanges = [];
  const host = window.__plumwickHost;
  const dispatch = host.dispatch.bind(host);
  host.dispatch = (name, payload) => {
    if (name === 'fullscreen-change') window.__fullscreenChanges.push([Date.now(), JSON.parse(payload).isCovered]);
    return dispatch(name, payload);
  };
  return true;`;

/** The figures of `toggles` toggles a second apart: delays from wmctrl to the page, and the CPU meanwhile. */
async function latencies(pid: number, page: PageDriver, window: OtherWindow, toggles: number) {
  await page.execute(RECORD_CHANGES);
  const sent: [number, boolean][] = [];
  const [cpu] = await Promise.all([
    treeCpuByProcess(pid, toggles),
    toggleEverySecond(window, toggles, (on) => sent.push([Date.now(), on])),
  ]);
  await sleep(2000);
  const received = await page.execute<[number, boolean][]>('return window.__fullscreenChanges;');
  const delays: number[] = [];
  for (const [at, on] of sent) {
    const arrival = received.find(([time, covered]) => covered === on && time >= at);
    if (arrival) delays.push(arrival[0] - at);
  }
  delays.sort((a, b) => a - b);
  const pick = (q: number) => delays[Math.min(delays.length - 1, Math.floor(q * delays.length))];
  return { cpu, sent: sent.length, received: received.length, median: pick(0.5), p95: pick(0.95) };
}

/** CPU of the floor's process and its tree, with its animating or its static page. */
async function floorCost(desktop: Desktop, floor: string, page: 'animating' | 'static') {
  const started = start(floor, page === 'static' ? ['static'] : [], { env: { ...desktop.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1' } });
  await sleep(SETTLE_SECONDS * 1000);
  const cpu = await treeCpuByProcess(started.child.pid!, CPU_SECONDS);
  await started.stop();
  return { ...cpu, load: load() };
}

type Cpu = Awaited<ReturnType<typeof treeCpuByProcess>>;
/** The process's own share (the tree's first) and the tree's, each beside the floor's. */
const cpuLine = (label: string, cpu: Cpu & { load: string }, floor: Cpu) =>
  `${label}: its process ${percent(cpu.processes[0].percent)} = ${ratio(cpu.processes[0].percent, floor.processes[0].percent)}, ` +
  `tree ${percent(cpu.total)} = ${ratio(cpu.total, floor.total)} (${cpu.load})`;

async function main() {
  const floor = buildFloor(root);
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  try {
    const animatingFloor = await floorCost(desktop, floor, 'animating');
    const staticFloor = await floorCost(desktop, floor, 'static');

    const pet = await startSignedInPet(desktop, server);
    await waitForPage(pet.page, '[data-testid="pet-hit-area"]');
    const video = await startOtherWindow(
      { desktop, spawn: (command, args) => start(command, args, { env: desktop.env }), xdotool: (...args) => xdotool(desktop, ...args) },
      'video',
      '800x600+100+100',
    );
    await sleep(SETTLE_SECONDS * 1000);

    const idle = { ...(await treeCpuByProcess(pet.program.pid, CPU_SECONDS)), load: load() };

    let counter = await countCalls(pet.program.pid, WATCH_HANDLER);
    await sleep(SECONDS * 1000);
    const quietWakeups = { count: await counter.stop(), load: load() };

    counter = await countCalls(pet.program.pid, WATCH_HANDLER);
    await toggleEverySecond(video, SECONDS);
    await sleep(1000);
    const toggleWakeups = { count: await counter.stop(), load: load() };

    const latency = { ...(await latencies(pet.program.pid, pet.page, video, SECONDS)), load: load() };

    await video.setFullscreen(true);
    await waitPetDrawn(pet.page, false);
    await sleep(3000);
    const held = { ...(await treeCpuByProcess(pet.program.pid, CPU_SECONDS)), load: load() };
    await video.setFullscreen(false);

    console.log(`1920×1080 under Xvfb with openbox and xcompmgr, the pet signed in; ${processTree(pet.program.pid).length} processes in its tree`);
    console.log(`watch wake-ups, ${SECONDS} s without window changes: ${quietWakeups.count} (${quietWakeups.load})`);
    console.log(`watch wake-ups, ${SECONDS} s with a full-screen toggle a second: ${toggleWakeups.count} for ${SECONDS} toggles (${toggleWakeups.load})`);
    console.log(
      `wmctrl → page fullscreen-change over ${latency.sent} toggles (${latency.received} changes received): ` +
        `median ${latency.median} ms, p95 ${latency.p95} ms (${latency.load})`,
    );
    console.log(`floors (their process, tree): animating ${percent(animatingFloor.processes[0].percent)}, ${percent(animatingFloor.total)} (${animatingFloor.load}); ` +
      `static ${percent(staticFloor.processes[0].percent)}, ${percent(staticFloor.total)} (${staticFloor.load})`);
    console.log(cpuLine('program, full pet, no window changes, vs the animating floor', idle, animatingFloor));
    console.log(cpuLine('program, full pet, a toggle a second, vs the animating floor', { ...latency.cpu, load: latency.load }, animatingFloor));
    console.log(cpuLine('program, held back, vs the static floor', held, staticFloor));
    const busiest = held.processes.filter((p) => p.percent > 0.05).map((p) => `${p.process} ${percent(p.percent)}`).join(', ');
    console.log(`  held back, by process: ${busiest || 'all under 0.05%'}`);
    await pet.stop();
  } finally {
    await server.stop();
    await keyring.stop();
    await desktop.stop();
  }
}

await main();
