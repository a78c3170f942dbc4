// A private desktop for one test file: an X server, optionally a window
// manager and a compositor, a session bus and fresh XDG folders.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, start, waitFor, type Started } from './processes';
import { afternoonTimeZone } from './time-zones';

export interface DesktopOptions {
  /** openbox: needed wherever the window manager's view of the window matters. */
  windowManager?: boolean;
  /** xcompmgr: real transparency. */
  compositor?: boolean;
  /** The screen, WIDTHxHEIGHT. */
  screen?: string;
  /** Xephyr shows the desktop in a window on the user's display, which keeps the user's own input apart. */
  xserver?: 'Xvfb' | 'Xephyr';
}

export interface Desktop {
  display: string;
  /** Environment for programs on this desktop: display, session bus, XDG folders. */
  env: NodeJS.ProcessEnv;
  home: string;
  screenshot(path: string): Promise<void>;
  /** Ends the desktop's processes and removes its folders; a second call does nothing more. */
  stop(): Promise<void>;
}

/** A fresh home folder holding the XDG folders and any `more` the desktop needs. */
export function makeHome(prefix: string, more: string[] = []): string {
  const home = mkdtempSync(join(tmpdir(), prefix));
  for (const dir of ['data', 'config', 'cache', 'runtime', ...more]) mkdirSync(join(home, dir), { mode: 0o700 });
  return home;
}

/**
 * Starts an X server (Xvfb, Xorg) on a display number it picks itself and
 * reports on descriptor 3, and waits until it takes clients.
 */
export async function startXServer(
  command: string,
  args: string[],
  timeoutMs = 10_000,
): Promise<{ server: Started; display: string }> {
  const server = start(command, ['-displayfd', '3', ...args], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let number = '';
  server.child.stdio[3]!.on('data', (chunk) => (number += chunk));
  try {
    await waitFor(`the display number of ${command}`, () => number.includes('\n'), timeoutMs);
    const display = `:${number.trim()}`;
    await waitFor('the X server', () => run('xdpyinfo', [], { PATH: process.env.PATH, DISPLAY: display }).then(() => true), 10_000);
    return { server, display };
  } catch (error) {
    await server.stop();
    throw error;
  }
}

/**
 * Environment for programs on `display` whose home and XDG folders live in `home`.
 * Its clock is early afternoon, so no test meets the morning's check-in panel or
 * a greeting because of the hour it runs at; a run that wants them sets its own `TZ`.
 */
export function desktopEnvironment(display: string, home: string): NodeJS.ProcessEnv {
  return {
    TZ: afternoonTimeZone(),
    PATH: process.env.PATH,
    HOME: home,
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_RUNTIME_DIR: join(home, 'runtime'),
    LANG: 'C.UTF-8',
  };
}

/** Starts a session bus for the desktop's programs and puts its address into `env`. */
export async function startSessionBus(env: NodeJS.ProcessEnv): Promise<Started> {
  const bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env });
  env.DBUS_SESSION_BUS_ADDRESS = await waitFor('the session bus', () => bus.stdout().split('\n')[0].trim(), 10_000);
  return bus;
}

/** Ends a desktop's processes, the last started first, and removes its folders. */
export async function endDesktop(started: Started[], home: string): Promise<void> {
  for (const process of [...started].reverse()) await process.stop();
  rmSync(home, { recursive: true, force: true });
}

/** The desktop made of the processes `started` and the folders in `home`. */
export function desktopOf(display: string, env: NodeJS.ProcessEnv, home: string, started: Started[]): Desktop {
  let stopping: Promise<void> | undefined;
  return {
    display,
    env,
    home,
    screenshot: (path) => run('import', ['-window', 'root', path], env).then(() => undefined),
    stop: () => (stopping ??= endDesktop(started, home)),
  };
}

/** Starts the window manager and the compositor `options` ask for, adding them to `started`. */
export async function startWindowManagement(
  env: NodeJS.ProcessEnv,
  options: Pick<DesktopOptions, 'windowManager' | 'compositor'>,
  started: Started[],
): Promise<void> {
  if (options.windowManager) {
    started.push(start('openbox', ['--sm-disable'], { env }));
    await waitFor('the window manager', async () =>
      (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], env)).includes('window id'),
    );
  }
  if (options.compositor) started.push(start('xcompmgr', [], { env }));
}

export async function startDesktop(options: DesktopOptions = {}): Promise<Desktop> {
  const home = makeHome('plumwick-e2e-');
  const started: Started[] = [];
  try {
    const screen = `${options.screen ?? '1920x1080'}x24`;
    const { server, display } =
      options.xserver === 'Xephyr'
        ? await startXServer('Xephyr', ['-screen', screen, '-nolisten', 'tcp', '-title', 'Plumwick Pet e2e'])
        : await startXServer('Xvfb', ['-screen', '0', screen, '-nolisten', 'tcp']);
    started.push(server);
    const env = desktopEnvironment(display, home);
    started.push(await startSessionBus(env));
    await startWindowManagement(env, options, started);
    return desktopOf(display, env, home, started);
  } catch (error) {
    await endDesktop(started, home);
    throw error;
  }
}
