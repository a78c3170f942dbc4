// Benchmark: start-up time, memory and idle CPU of the real program, next
// to the bare stack (shared/floor) measured the same way in the same run.
//
//   npx tsx bench/program-cost.ts            (needs e2e/build.sh first)
//
// Prints figures; asserts nothing.
import { statSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startDesktop, type Desktop } from '../harness/desktop';
import { programPath, startProgram } from '../harness/program';
import { buildFloor, idleCost } from '../harness/cost';
import { attachDriver } from '../harness/webdriver';

const SETTLE_SECONDS = 10;
const CPU_SECONDS = Number(process.env.CPU_SECONDS ?? 30);
const root = fileURLToPath(new URL('../..', import.meta.url));

const measure = (desktop: Desktop, command: string, env: NodeJS.ProcessEnv = {}) =>
  idleCost(desktop, command, { env, settleSeconds: SETTLE_SECONDS, cpuSeconds: CPU_SECONDS });

async function startupTimes(desktop: Desktop) {
  const execAt = Date.now();
  const program = await startProgram(desktop);
  const page = await attachDriver(program);
  const figures = await page.executeAsync<{ pageReady: number; roundTrips: number[] }>(`
    const navigation = performance.getEntriesByType('navigation')[0];
    const pageReady = performance.timeOrigin + navigation.domContentLoadedEventEnd;
    const roundTrips = [];
    for (let i = 0; i < 50; i++) {
      const t0 = performance.now();
      await window.webkit.messageHandlers.plumwick.postMessage(JSON.stringify({ kind: 'builtin', name: 'app:version', args: {} }));
      roundTrips.push(performance.now() - t0);
    }
    return { pageReady, roundTrips };`);
  await page.close();
  await program.stop();
  const sorted = [...figures.roundTrips].sort((a, b) => a - b);
  return {
    execToPageReadyMs: figures.pageReady - execAt,
    firstRoundTripMs: figures.roundTrips[0],
    medianRoundTripMs: sorted[Math.floor(sorted.length / 2)],
  };
}

const mib = (n: number) => `${n.toFixed(1)} MiB`;

async function main() {
  const floor = buildFloor(root);
  const desktop = await startDesktop({ windowManager: true, compositor: true });
  try {
    const times = await startupTimes(desktop);
    const program = await measure(desktop, programPath);
    // The path the program chooses without a GPU, against the engine's default one.
    const dmabuf = await measure(desktop, programPath, { WEBKIT_DISABLE_DMABUF_RENDERER: '0' });
    const bare = await measure(desktop, floor, { WEBKIT_DISABLE_DMABUF_RENDERER: '1' });
    const size = statSync(programPath).size;

    console.log(`exec → page loaded (DOMContentLoaded): ${times.execToPageReadyMs.toFixed(0)} ms`);
    console.log(
      `command round trip from the page: first ${times.firstRoundTripMs.toFixed(2)} ms, median of 50 ${times.medianRoundTripMs.toFixed(2)} ms`,
    );
    console.log(`executable: ${(size / 1024 / 1024).toFixed(1)} MiB (${programPath})`);
    for (const [label, result] of [['program', program], ['program, DMA-BUF renderer', dmabuf], ['floor', bare]] as const) {
      console.log(`${label}: CPU ${result.cpu.toFixed(1)}% of a core over ${CPU_SECONDS} s; PSS ${mib(result.pss)}`);
      for (const p of result.footprint) console.log(`  ${p.process} (${p.pid}): RSS ${mib(p.rssMiB)}, PSS ${mib(p.pssMiB)}`);
    }
    const ratio = (a: number, b: number) => (b > 0 ? (a / b).toFixed(2) : 'n/a');
    console.log(`ratio program/floor: CPU ${ratio(program.cpu, bare.cpu)}×, PSS ${ratio(program.pss, bare.pss)}×`);
  } finally {
    await desktop.stop();
  }
}

await main();
