// Benchmark: what the whole program costs next to the bare stack, on one X
// desktop in one run. Five cases, each measured in three windows after it
// settles, the median reported: shared/floor animating (30 s) and static
// (60 s); the program signed in and synchronising with the reference server,
// animating (30 s), in mini (60 s) and hidden (60 s). For each: CPU of the
// whole process tree, CPU of Xvfb, and the tree's PSS. Both run on the
// rendering path the program chooses on this machine (printed).
//
//   npm run bench:system        (needs e2e/build.sh first)
//   WINDOWS=3                   windows per case
//
// Prints figures; asserts nothing. On a shared machine the load average is
// printed beside every figure: CPU time is counted, not wall time, but a
// loaded X server and compositor still cost more.
import { fileURLToPath } from 'node:url';
import { startServerProcess } from '../../server/test/serverProcess';
import { buildFloor, TICKS_PER_SECOND } from '../harness/cost';
import { startDesktop, type Desktop } from '../harness/desktop';
import { floorRenderEnv } from '../harness/floor';
import { sleep, start, waitFor, type Started } from '../harness/processes';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import { childNamed, loadAverage, readTree } from '../harness/tree-resources';
import { attachDriver, hostCall } from '../harness/webdriver';
import { petWindowId, windowFacts, xdotool } from '../harness/x11';

const WINDOWS = Number(process.env.WINDOWS ?? 3);
const SETTLE_SECONDS = 10;
const root = fileURLToPath(new URL('../..', import.meta.url));

interface Figures {
  cpu: number;
  xvfbCpu: number;
  pssMiB: number;
  load: number;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

/** CPU of the tree and of Xvfb over one window of `seconds`, and the tree's PSS at its end. */
async function window(rootPid: number, xvfb: number, seconds: number): Promise<Figures> {
  const before = { tree: readTree(rootPid).cpuTicks, xvfb: readTree(xvfb).cpuTicks, at: Date.now() };
  await sleep(seconds * 1000);
  const tree = readTree(rootPid);
  const elapsed = ((Date.now() - before.at) / 1000) * TICKS_PER_SECOND;
  return {
    cpu: ((tree.cpuTicks - before.tree) / elapsed) * 100,
    xvfbCpu: ((readTree(xvfb).cpuTicks - before.xvfb) / elapsed) * 100,
    pssMiB: tree.pssKiB / 1024,
    load: loadAverage(),
  };
}

async function measure(label: string, rootPid: number, xvfb: number, seconds: number): Promise<Figures> {
  await sleep(SETTLE_SECONDS * 1000);
  const windows: Figures[] = [];
  for (let i = 0; i < WINDOWS; i++) windows.push(await window(rootPid, xvfb, seconds));
  const figures = {
    cpu: median(windows.map((w) => w.cpu)),
    xvfbCpu: median(windows.map((w) => w.xvfbCpu)),
    pssMiB: median(windows.map((w) => w.pssMiB)),
    load: median(windows.map((w) => w.load)),
  };
  console.log(
    `${label.padEnd(26)} tree CPU ${figures.cpu.toFixed(2).padStart(6)} %  Xvfb CPU ${figures.xvfbCpu.toFixed(2).padStart(6)} %  ` +
      `PSS ${figures.pssMiB.toFixed(1).padStart(6)} MiB  (median of ${WINDOWS} × ${seconds} s; load ${figures.load.toFixed(1)}; ` +
      `tree CPU per window ${windows.map((w) => w.cpu.toFixed(2)).join(' ')})`,
  );
  return figures;
}

async function floorCase(desktop: Desktop, binary: string, xvfb: number, mode: 'animating' | 'static', seconds: number) {
  const floor: Started = start(binary, mode === 'static' ? ['static'] : [], { env: { ...desktop.env, ...floorRenderEnv() } });
  try {
    return await measure(`floor ${mode}`, floor.child.pid!, xvfb, seconds);
  } finally {
    await floor.stop();
  }
}

async function main() {
  const floorBinary = buildFloor(root);
  const renderEnv = floorRenderEnv();
  console.log(
    `rendering path: ${renderEnv.WEBKIT_DISABLE_DMABUF_RENDERER ? 'no GPU render node, so the DMA-BUF renderer is off (WEBKIT_DISABLE_DMABUF_RENDERER=1) for both' : "the engine's DMA-BUF renderer, for both"}`,
  );
  console.log('desktop: Xvfb 1920×1080×24, openbox, xcompmgr; load average before: ' + loadAverage().toFixed(1));
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  try {
    const xvfb = childNamed(process.pid, 'Xvfb')!;
    const floorAnimating = await floorCase(desktop, floorBinary, xvfb, 'animating', 30);
    const floorStatic = await floorCase(desktop, floorBinary, xvfb, 'static', 60);

    const pet = await startSignedInPet(desktop, server, { login: 'wanghao' });
    const programPid = pet.program.pid;
    try {
      // The WebDriver session is closed while measuring: the floor has none.
      await pet.page.close();
      const animating = await measure('program animating', programPid, xvfb, 30);

      let page = await attachDriver(pet.program);
      await page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload: 'mini' }));
      await waitForPage(page, '[data-testid="mini-bar"]');
      await page.close();
      const mini = await measure('program mini', programPid, xvfb, 60);

      page = await attachDriver(pet.program);
      await page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload: 'show' }));
      await waitForPage(page, '[data-testid="pet-hit-area"]');
      await page.close();
      const id = await petWindowId(desktop, programPid);
      await xdotool(desktop, 'key', 'ctrl+shift+p');
      await waitFor('the pet window hidden', async () => !(await windowFacts(desktop, id)).mapped);
      const hidden = await measure('program hidden', programPid, xvfb, 60);

      const ratio = (a: number, b: number) => (a / b).toFixed(2);
      console.log(`\nanimating ÷ floor animating: tree CPU ${ratio(animating.cpu, floorAnimating.cpu)}× (aim ≤ 1.15), PSS ${ratio(animating.pssMiB, floorAnimating.pssMiB)}×`);
      console.log(`  with Xvfb: CPU ${ratio(animating.cpu + animating.xvfbCpu, floorAnimating.cpu + floorAnimating.xvfbCpu)}×`);
      for (const [label, figures] of [['mini', mini], ['hidden', hidden], ['floor static', floorStatic]] as const) {
        console.log(`${label}: ${figures.cpu.toFixed(2)} % of a core (aim ≤ 0.5 % for mini and hidden), Xvfb ${figures.xvfbCpu.toFixed(2)} %, PSS ${figures.pssMiB.toFixed(1)} MiB`);
      }
    } finally {
      await pet.program.stop();
    }
  } finally {
    await server.stop();
    await keyring.stop();
    await desktop.stop();
  }
}

await main();
