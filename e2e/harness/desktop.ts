// A private desktop for one test file: an X server, optionally a window
// manager and a compositor, a session bus and fresh XDG folders.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, start, waitFor, type Started } from './processes';

export interface DesktopOptions {
  /** openbox: needed wherever the window manager's view of the window matters. */
  windowManager?: boolean;
  /** xcompmgr: real transparency. */
  compositor?: boolean;
  /** The screen, WIDTHxHEIGHT. */
  screen?: string;
}

export interface Desktop {
  display: string;
  /** Environment for programs on this desktop: display, session bus, XDG folders. */
  env: NodeJS.ProcessEnv;
  home: string;
  screenshot(path: string): Promise<void>;
  stop(): Promise<void>;
}

/** Starts Xvfb on a display number it picks itself. */
async function startXvfb(screen: string): Promise<{ server: Started; display: string }> {
  const server = start('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let number = '';
  server.child.stdio[3]!.on('data', (chunk) => (number += chunk));
  await waitFor('the X server\'s display number', () => number.includes('\n'), 10_000);
  return { server, display: `:${number.trim()}` };
}

/** Environment for programs on `display` whose home and XDG folders live in `home`. */
export function desktopEnvironment(display: string, home: string): NodeJS.ProcessEnv {
  return {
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

export async function startDesktop(options: DesktopOptions = {}): Promise<Desktop> {
  const { server, display } = await startXvfb(options.screen ?? '1920x1080');
  const home = mkdtempSync(join(tmpdir(), 'plumwick-e2e-'));
  for (const dir of ['data', 'config', 'cache', 'runtime']) mkdirSync(join(home, dir), { mode: 0o700 });
  const env = desktopEnvironment(display, home);
  const started: Started[] = [server];
  await waitFor('the X server', () => run('xdpyinfo', [], env).then(() => true), 10_000);

  const bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env });
  started.push(bus);
  const address = await waitFor('the session bus', () => bus.stdout().split('\n')[0].trim(), 10_000);
  env.DBUS_SESSION_BUS_ADDRESS = address;

  if (options.windowManager) {
    started.push(start('openbox', ['--sm-disable'], { env }));
    await waitFor('the window manager', async () =>
      (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], env)).includes('window id'),
    );
  }
  if (options.compositor) started.push(start('xcompmgr', [], { env }));

  return {
    display,
    env,
    home,
    screenshot: (path) => run('import', ['-window', 'root', path], env).then(() => undefined),
    async stop() {
      for (const process of started.reverse()) await process.stop();
      rmSync(home, { recursive: true, force: true });
    },
  };
}
