// A desktop with several monitors. Xvfb shows GDK a single monitor, so this
// runs Xorg with the dummy video driver: each monitor is one of its DUMMY
// outputs, given a mode and a place with xrandr. Needs permission to run
// Xorg (root, or an Xorg wrapper that allows it).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  desktopEnvironment, desktopOf, endDesktop, makeHome, startSessionBus, startWindowManagement, startXServer,
  type Desktop, type DesktopOptions,
} from './desktop';
import { run, type Started } from './processes';

/** Xorg with the dummy driver is started only as root here. */
export const canRunXorg = process.getuid?.() === 0;

export interface DummyMonitor {
  width: number;
  height: number;
  x: number;
  y: number;
}

// xorg-dummy.conf beside this file, with the screen's largest size.
const config = (virtualWidth: number, virtualHeight: number) =>
  readFileSync(fileURLToPath(new URL('xorg-dummy.conf', import.meta.url)), 'utf8').replaceAll('@VIRTUAL_SIZE@', `${virtualWidth} ${virtualHeight}`);

/** A reduced-blanking modeline at 60 Hz (close enough to CVT for a display nobody looks at). */
function modeline(width: number, height: number): string[] {
  const hTotal = width + 160;
  const vTotal = height + Math.ceil(height * 0.03) + 6;
  const clockMHz = ((hTotal * vTotal * 60) / 1e6).toFixed(2);
  return [clockMHz, width, width + 48, width + 80, hTotal, height, height + 3, height + 8, vTotal, '+hsync', '-vsync'].map(String);
}

export interface MultiMonitorOptions extends Pick<DesktopOptions, 'windowManager' | 'compositor'> {
  monitors: DummyMonitor[];
}

export async function startMultiMonitorDesktop({ monitors, ...management }: MultiMonitorOptions): Promise<Desktop> {
  const home = makeHome('plumwick-e2e-xorg-', ['xorg.conf.d']);
  const right = Math.max(...monitors.map((m) => m.x + m.width));
  const bottom = Math.max(...monitors.map((m) => m.y + m.height));
  writeFileSync(join(home, 'xorg.conf'), config(right, bottom));
  const started: Started[] = [];
  try {
    const { server, display } = await startXServer(
      'Xorg',
      ['-config', join(home, 'xorg.conf'), '-configdir', join(home, 'xorg.conf.d'), '-logfile', join(home, 'Xorg.log'),
       '-noreset', '-nolisten', 'tcp', '-novtswitch', '-sharevts'],
      20_000,
    );
    started.push(server);
    const env = desktopEnvironment(display, home);

    const outputs: string[] = [];
    for (const [i, m] of monitors.entries()) {
      const name = `${m.width}x${m.height}-e2e`;
      await run('xrandr', ['--newmode', name, ...modeline(m.width, m.height)], env);
      await run('xrandr', ['--addmode', `DUMMY${i}`, name], env);
      outputs.push('--output', `DUMMY${i}`, '--mode', name, '--pos', `${m.x}x${m.y}`);
    }
    // The dummy driver refuses to grow the screen while an output is lit: all
    // off, the screen to its full size, then the outputs in their places.
    await run('xrandr', monitors.flatMap((_, i) => ['--output', `DUMMY${i}`, '--off']), env);
    await run('xrandr', ['--fb', `${right}x${bottom}`], env);
    await run('xrandr', outputs, env);
    // A full query makes the server probe the outputs again; until then it
    // still calls the ones lit above disconnected, and GDK skips those.
    await run('xrandr', ['--query'], env);

    started.push(await startSessionBus(env));
    await startWindowManagement(env, management, started);
    return desktopOf(display, env, home, started);
  } catch (error) {
    await endDesktop(started, home);
    throw error;
  }
}
