// Benchmark of the window shell on the real program, beside shared/floor in
// the same run: CPU of the process tree (and of each process) over 30 s with
// the full pet, in mini and hidden, with frame callbacks and WebGL draws
// counted in the page; then a 5 s drag by xdotool: reports per second, the
// page's time per move and the host main thread's time per move.
//
//   npx tsx bench/shell-cost.ts            (needs e2e/build.sh first)
//
// Prints figures; asserts nothing.
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { buildFloor, threadTicks, ticksToMs, treeCpuByProcess } from '../harness/cost';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram } from '../harness/program';
import { sleep, start } from '../harness/processes';
import { startServerProcess } from '../../server/test/serverProcess';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

const SETTLE_SECONDS = 8;
const CPU_SECONDS = Number(process.env.CPU_SECONDS ?? 30);
const DRAG_SECONDS = 5;
const root = fileURLToPath(new URL('../..', import.meta.url));

// Counts frame callbacks and draws from now on, and the page's own pointer-move time and bounds reports.
const INSTALL_COUNTERS = `
  const w = window;
  w.__bench = { frames: 0, draws: 0, reports: 0, repaints: 0, moves: 0, moveMs: 0 };
  const raf = w.requestAnimationFrame.bind(w);
  w.requestAnimationFrame = (callback) => raf((t) => { w.__bench.frames++; callback(t); });
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = proto[name];
      proto[name] = function (...args) { w.__bench.draws++; return draw.apply(this, args); };
    }
  }
  const handler = w.webkit.messageHandlers.plumwick;
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    if (message.includes('"update_pet_bounds"')) w.__bench.reports++;
    if (message.includes('"repaint_window"')) w.__bench.repaints++;
    return post(message);
  };
  let started = 0;
  w.addEventListener('pointermove', () => { started = performance.now(); }, true);
  queueMicrotask(() => w.addEventListener('pointermove', () => { w.__bench.moves++; w.__bench.moveMs += performance.now() - started; }));
  return true;`;

type Counters = { frames: number; draws: number; reports: number; repaints: number; moves: number; moveMs: number };
const counters = (page: PageDriver) => page.execute<Counters>('const b = window.__bench; const copy = { ...b }; for (const k in b) b[k] = 0; return copy;');

async function measureFloor(desktop: Desktop, floor: string, arg: string) {
  const started = start(floor, arg ? [arg] : [], { env: { ...desktop.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1' } });
  await sleep(SETTLE_SECONDS * 1000);
  const cpu = await measureTree(started.child.pid!);
  await started.stop();
  return cpu;
}

type Measured = Awaited<ReturnType<typeof treeCpuByProcess>> & { load: number };

/** The tree's CPU over CPU_SECONDS, with the load average as it started. */
async function measureTree(pid: number): Promise<Measured> {
  const load = loadavg()[0];
  return { ...(await treeCpuByProcess(pid, CPU_SECONDS)), load };
}

function line(label: string, cpu: Measured, counted?: Counters) {
  const parts = cpu.processes.filter((p) => p.percent > 0.05).map((p) => `${p.process} ${p.percent.toFixed(2)}%`);
  const frames = counted ? `; ${(counted.frames / CPU_SECONDS).toFixed(1)} frame callbacks/s, ${(counted.draws / CPU_SECONDS).toFixed(1)} draws/s, ${counted.repaints} window repaints` : '';
  console.log(`${label.padEnd(22)} CPU ${cpu.total.toFixed(2)}% of a core (${parts.join(', ')})${frames}; load ${cpu.load.toFixed(1)}`);
  const threads = cpu.threads.filter((t) => t.percent >= 0.05).slice(0, 6);
  console.log(`${''.padEnd(22)} busiest threads: ${threads.map((t) => `${t.thread} ${t.percent.toFixed(2)}%`).join(', ')}`);
}

async function main() {
  const floor = buildFloor(root);
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  try {
    const floorStatic = await measureFloor(desktop, floor, 'static');
    const floorAnimating = await measureFloor(desktop, floor, '');

    const program = await startProgram(desktop);
    const page = await attachDriver(program);
    await signIn(page, server);
    await page.execute(INSTALL_COUNTERS);
    const emitTray = (payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));

    await sleep(SETTLE_SECONDS * 1000);
    await counters(page);
    const full = await measureTree(program.pid);
    const fullCounted = await counters(page);

    await emitTray('mini');
    await sleep(3000);
    await counters(page);
    const mini = await measureTree(program.pid);
    const miniCounted = await counters(page);

    await emitTray('show');
    await waitForPage(page, '[data-testid="pet-hit-area"]');
    await sleep(3000);
    const box = await waitForPage(page, '[data-testid="pet-hit-area"]');
    const x = Math.round(box.x + box.width / 2);
    const y = Math.round(box.y + box.height / 2);
    await xdotool(desktop, 'mousemove', String(x), String(y));
    await sleep(300);
    await counters(page);
    const hostBefore = threadTicks(program.pid, program.pid);
    await xdotool(desktop, 'mousedown', '1');
    const steps = DRAG_SECONDS * 60;
    const startedAt = Date.now();
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await xdotool(desktop, 'mousemove', String(Math.round(x - 600 * Math.sin(Math.PI * t))), String(Math.round(y + 200 * Math.sin(2 * Math.PI * t))));
      const due = startedAt + (i * DRAG_SECONDS * 1000) / steps;
      if (due > Date.now()) await sleep(due - Date.now());
    }
    await xdotool(desktop, 'mouseup', '1');
    const dragSeconds = (Date.now() - startedAt) / 1000;
    const drag = await counters(page);
    const hostMs = ticksToMs(threadTicks(program.pid, program.pid) - hostBefore);

    await sleep(1000);
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await sleep(3000);
    await counters(page);
    const hidden = await measureTree(program.pid);
    const hiddenCounted = await counters(page);

    console.log(`over ${CPU_SECONDS} s each, 1920×1080 under Xvfb with openbox and xcompmgr:`);
    line('floor, static page', floorStatic);
    line('floor, animating', floorAnimating);
    line('program, full pet', full, fullCounted);
    line('program, mini', mini, miniCounted);
    line('program, hidden', hidden, hiddenCounted);
    console.log(`full pet / animating floor: ${(full.total / floorAnimating.total).toFixed(2)}×`);
    console.log(
      `drag of ${dragSeconds.toFixed(1)} s: ${drag.moves} moves, ${(drag.reports / dragSeconds).toFixed(1)} reports/s, ${drag.repaints} window repaints, ` +
        `page ${(drag.moveMs / Math.max(1, drag.moves)).toFixed(3)} ms per move, host main thread ${(hostMs / Math.max(1, drag.moves)).toFixed(3)} ms per move`,
    );
    await page.close();
    await program.stop();
  } finally {
    await server.stop();
    await keyring.stop();
    await desktop.stop();
  }
}

await main();
