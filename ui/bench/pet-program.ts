// The real program against the floor (the least a WebKitGTK pet window can
// be), each alone under Xvfb with openbox and xcompmgr, measured the same
// way in the same run: CPU of the whole process tree over 30 s while the pet
// animates, its PSS, and the CPU once Ctrl+Shift+P has hidden the pet window. Prints the
// program's figures as ratios to the floor's.
//   PET_PROGRAM=path/to/plumwick-pet FLOOR_SOURCE=path/to/floor.c npm run bench:pet:program
// PET_SCREENSHOT=file.png also saves the program's desktop.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

const repo = fileURLToPath(new URL('../../', import.meta.url));
const program = process.env.PET_PROGRAM ?? join(repo, 'build/release/src/platform/linux/plumwick-pet');
const floorSource = process.env.FLOOR_SOURCE ?? join(repo, '../shared/floor/floor.c');
const SETTLE_S = 10;
const SPAN_S = Number(process.env.BENCH_SECONDS ?? 30);
const TICKS = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString().trim() || 100);

interface Figures {
  cpu: number;
  pss: number;
  hiddenCpu?: number;
}

function freeDisplay(): string {
  let n = 91;
  while (existsSync(`/tmp/.X11-unix/X${n}`)) n++;
  return `:${n}`;
}

function tree(pid: number): number[] {
  const children = spawnSync('pgrep', ['-P', String(pid)]).stdout.toString().split('\n').filter(Boolean).map(Number);
  return [pid, ...children.flatMap(tree)];
}

function cpuTicks(pids: number[]): number {
  let sum = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      sum += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      // gone
    }
  }
  return sum;
}

function pssKib(pids: number[]): number {
  let sum = 0;
  for (const pid of pids) {
    try {
      sum += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return sum;
}

async function cpuShare(root: number, seconds: number): Promise<number> {
  const before = cpuTicks(tree(root));
  await sleep(seconds * 1000);
  return (100 * (cpuTicks(tree(root)) - before)) / TICKS / seconds;
}

/** Hides the pet window the way a user does, with Ctrl+Shift+P; true when its window got unmapped. */
async function hideWithShortcut(pids: number[], env: NodeJS.ProcessEnv): Promise<boolean> {
  spawnSync('xdotool', ['key', 'ctrl+shift+p'], { env });
  await sleep(2000);
  const windows = pids.flatMap((pid) =>
    spawnSync('xdotool', ['search', '--pid', String(pid)], { env }).stdout.toString().split('\n').filter(Boolean),
  );
  const viewable = windows.filter((id) => /Map State:\s+IsViewable/.test(spawnSync('xwininfo', ['-id', id], { env }).stdout.toString()));
  return windows.length > 0 && viewable.length === 0;
}

async function measure(label: string, command: string, extraEnv: Record<string, string>, options: { hide?: boolean; screenshot?: string }): Promise<Figures> {
  const display = freeDisplay();
  const home = mkdtempSync(join(tmpdir(), 'pet-bench-home-'));
  const env = { ...process.env, DISPLAY: display, NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11', HOME: home, XDG_CONFIG_HOME: join(home, 'config'), XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
  const started: ChildProcess[] = [];
  const start = (cmd: string, args: string[], e: NodeJS.ProcessEnv = env) => {
    const child = spawn(cmd, args, { env: e, stdio: 'ignore' });
    started.push(child);
    return child;
  };
  try {
    start('Xvfb', [display, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp']);
    for (let i = 0; i < 50 && spawnSync('xdpyinfo', [], { env }).status !== 0; i++) await sleep(100);
    spawnSync('xsetroot', ['-solid', '#3b6ea8'], { env });
    start('openbox', []);
    start('xcompmgr', []);
    await sleep(500);
    const app = start('dbus-run-session', ['--', command], { ...env, ...extraEnv });
    await sleep(SETTLE_S * 1000);
    if (options.screenshot) spawnSync('import', ['-window', 'root', options.screenshot], { env });
    const pss = pssKib(tree(app.pid!)) / 1024;
    const cpu = await cpuShare(app.pid!, SPAN_S);
    let hiddenCpu: number | undefined;
    if (options.hide) {
      // An unmap from outside would not reach the toolkit, so the page would not learn it is hidden.
      if (await hideWithShortcut(tree(app.pid!), env)) hiddenCpu = await cpuShare(app.pid!, SPAN_S);
      else console.warn(`${label}: Ctrl+Shift+P did not hide the pet window`);
    }
    return { cpu, pss, hiddenCpu };
  } finally {
    for (const child of started.reverse()) child.kill();
    await sleep(1000);
    rmSync(home, { recursive: true, force: true });
  }
}

function hasGpuRenderNode(): boolean {
  try {
    return readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
  } catch {
    return false;
  }
}

async function main() {
  if (!existsSync(program)) throw new Error(`no program at ${program}: build the host or set PET_PROGRAM`);
  const work = mkdtempSync(join(tmpdir(), 'pet-bench-'));
  const floor = join(work, 'floor');
  const flags = spawnSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1', 'gtk+-3.0']).stdout.toString().trim().split(/\s+/);
  const built = spawnSync('gcc', ['-O2', floorSource, '-o', floor, ...flags], { stdio: 'inherit' });
  if (built.status !== 0) throw new Error('could not build the floor');
  // The program turns the DMA-BUF renderer off on machines without a GPU render node; the floor gets the same.
  const renderEnv: Record<string, string> = hasGpuRenderNode() ? {} : { WEBKIT_DISABLE_DMABUF_RENDERER: '1' };
  try {
    const floorFigures = await measure('floor', floor, renderEnv, {});
    const floorAgain = await measure('floor, again', floor, renderEnv, {});
    const pet = await measure('program', program, {}, { hide: true, screenshot: process.env.PET_SCREENSHOT });
    const row = (label: string, value: string) => console.log(`${label.padEnd(46)} ${value}`);
    row('floor: CPU of its process tree (one core)', `${floorFigures.cpu.toFixed(1)}%`);
    row('program: CPU of its process tree (one core)', `${pet.cpu.toFixed(1)}%`);
    row('program / floor CPU (aim: at most 1.15)', (pet.cpu / floorFigures.cpu).toFixed(2));
    row('floor: PSS of its process tree', `${floorFigures.pss.toFixed(0)} MiB`);
    row('program: PSS of its process tree', `${pet.pss.toFixed(0)} MiB`);
    row('program / floor PSS', (pet.pss / floorFigures.pss).toFixed(2));
    row('program: CPU with the pet window hidden', pet.hiddenCpu === undefined ? 'not measured' : `${pet.hiddenCpu.toFixed(1)}%`);
    row('floor run again: CPU (run-to-run spread)', `${floorAgain.cpu.toFixed(1)}%`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

await main();
