// Benchmark: memory and idle CPU of the program as a layer surface on the
// headless Wayland desktop, beside the same figures on X11 (Xvfb) in the
// same run. The bare stack (the floor) is measured on X11 only: it has no
// Wayland build.
//
//   npx tsx bench/wayland-cost.ts            (needs e2e/build.sh first; root, for sway)
//
// Prints figures; asserts nothing.
import { fileURLToPath } from 'node:url';
import { buildFloor, idleCost, type IdleCost } from '../harness/cost';
import { startDesktop, type Desktop } from '../harness/desktop';
import { programPath } from '../harness/program';
import { startWaylandDesktop } from '../harness/wayland-desktop';

const CPU_SECONDS = Number(process.env.CPU_SECONDS ?? 30);
const root = fileURLToPath(new URL('../..', import.meta.url));
const mib = (n: number) => `${n.toFixed(1)} MiB`;

async function on<T>(desktop: Desktop, measure: (desktop: Desktop) => Promise<T>): Promise<T> {
  try {
    return await measure(desktop);
  } finally {
    await desktop.stop();
  }
}

function print(label: string, result: IdleCost) {
  console.log(`${label}: CPU ${result.cpu.toFixed(1)}% of a core over ${CPU_SECONDS} s; PSS ${mib(result.pss)}`);
  for (const p of result.footprint) console.log(`  ${p.process} (${p.pid}): RSS ${mib(p.rssMiB)}, PSS ${mib(p.pssMiB)}`);
}

async function main() {
  const floor = buildFloor(root);
  const options = { cpuSeconds: CPU_SECONDS };
  const x11 = await on(await startDesktop({ windowManager: true, compositor: true }), async (desktop) => ({
    program: await idleCost(desktop, programPath, options),
    floor: await idleCost(desktop, floor, { ...options, env: { WEBKIT_DISABLE_DMABUF_RENDERER: '1' } }),
  }));
  const wayland = await on(await startWaylandDesktop(), (desktop) => idleCost(desktop, programPath, options));
  print('X11 (Xvfb): program', x11.program);
  print('X11 (Xvfb): floor', x11.floor);
  print('Wayland (sway, layer surface): program', wayland);
  console.log('(the floor exists for X11 only)');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
