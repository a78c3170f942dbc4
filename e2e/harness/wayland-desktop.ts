// A headless Wayland desktop for one test file: sway with XWayland, a session
// bus, our two input clients (a virtual pointer and a virtual keyboard) and
// grim for screenshots. sway refuses to run as root, so it runs as `nobody`
// in a runtime folder of its own; root's clients reach it by the socket's
// full path, and XWayland lets root in once `xhost` has run inside the session.
import { chmodSync, chownSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { desktopEnvironment, makeHome, startSessionBus, type Desktop } from './desktop';
import { run, start, waitFor, type Started } from './processes';

const waylandDir = fileURLToPath(new URL('../wayland', import.meta.url));
const toolsDir = fileURLToPath(new URL('../../build/e2e-wayland', import.meta.url));
const NOBODY = 65534;

export interface WaylandDesktopOptions {
  /** HEADLESS-1 at 0,0, and with 2 also HEADLESS-2 to its right; 1920x1080 each. */
  outputs?: 1 | 2;
}

export interface WaylandDesktop extends Desktop {
  readonly wayland: true;
  /** The compositor's command line (`swaymsg ARGS`). */
  swaymsg(...args: string[]): Promise<string>;
  /** Moves the seat's pointer to layout coordinates and clicks the left button there. */
  click(x: number, y: number): Promise<void>;
  movePointer(x: number, y: number): Promise<void>;
  /** Presses and releases a combination such as `ctrl+shift+p` or one key (X keysym names). */
  key(combination: string): Promise<void>;
  type(text: string): Promise<void>;
  /** A native Wayland window that fills the focused output and records what reaches it. */
  startNativeWindow(): Promise<NativeWindow>;
}

export interface NativeWindow {
  /** Every "click X Y" and "key NAME" line it reported so far. */
  events(): string[];
  stop(): Promise<unknown>;
}

/** Whether this machine can run the Wayland desktop (root, for the switch to `nobody`). */
export const canRunWayland = process.getuid?.() === 0;

const swayConfig = (outputs: number) => `
xwayland force
default_border none
default_floating_border none
focus_follows_mouse no
output HEADLESS-1 resolution 1920x1080 position 0 0
${outputs > 1 ? 'output HEADLESS-2 resolution 1920x1080 position 1920 0' : ''}
# X11 windows float where the program puts them, as on a stacking desktop.
for_window [shell="xwayland"] floating enable
`;

/** A folder that only `nobody` (and root) can enter. */
function makeRuntimeDir(): string {
  const dir = mkdtempSync(join(tmpdir(), 'plumwick-wayland-'));
  chownSync(dir, NOBODY, NOBODY);
  chmodSync(dir, 0o700);
  return dir;
}

function findFile(dir: string, pattern: RegExp): string | undefined {
  const name = readdirSync(dir).find((entry) => pattern.test(entry));
  return name && join(dir, name);
}

/** Reads lines from a helper's standard output as they come. */
function lineReader(helper: Started) {
  return {
    lines: () => helper.stdout().split('\n').filter(Boolean),
    waitFor: (what: string, test: (lines: string[]) => boolean, ms = 10_000) =>
      waitFor(what, () => test(helper.stdout().split('\n').filter(Boolean)), ms),
  };
}

export async function startWaylandDesktop(options: WaylandDesktopOptions = {}): Promise<WaylandDesktop> {
  await run(join(waylandDir, 'build.sh'), [], process.env);
  const outputs = options.outputs ?? 1;
  const home = makeHome('plumwick-e2e-wayland-');
  const runtime = makeRuntimeDir();
  const started: Started[] = [];
  let stopping: Promise<void> | undefined;
  const stop = () =>
    (stopping ??= (async () => {
      for (const helper of [...started].reverse()) await helper.stop();
      rmSync(home, { recursive: true, force: true });
      rmSync(runtime, { recursive: true, force: true });
    })());

  try {
    const config = join(runtime, 'sway.conf');
    writeFileSync(config, swayConfig(outputs), { mode: 0o644 });
    const sway = start('setpriv', [
      '--reuid=nobody', '--regid=nogroup', '--clear-groups',
      'env', '-i', 'PATH=/usr/bin:/bin', `HOME=${runtime}`, `XDG_RUNTIME_DIR=${runtime}`,
      'WLR_BACKENDS=headless', 'WLR_LIBINPUT_NO_DEVICES=1', 'WLR_RENDERER=pixman',
      'sway', '-c', config,
    ]);
    started.push(sway);
    const socket = await waitFor('the Wayland socket', () => findFile(runtime, /^wayland-\d+$/));
    const swaysock = await waitFor('the sway IPC socket', () => findFile(runtime, /^sway-ipc\..*\.sock$/));

    const env = desktopEnvironment('', home);
    delete env.GDK_BACKEND; // the program chooses; the native window asks for Wayland itself
    Object.assign(env, { WAYLAND_DISPLAY: socket, SWAYSOCK: swaysock, XDG_SESSION_TYPE: 'wayland' });
    const swaymsg = (...args: string[]) => run('swaymsg', args, env);

    if (outputs > 1) {
      await swaymsg('create_output');
      await waitFor('the second output', async () => (await swaymsg('-t', 'get_outputs')).includes('HEADLESS-2'));
    }

    // XWayland runs as nobody: from inside the session, let root in and tell its display.
    const shareDisplay = join(runtime, 'share-display.sh');
    const displayFile = join(runtime, 'display');
    writeFileSync(shareDisplay, `#!/bin/sh\n[ -n "$DISPLAY" ] && xhost +si:localuser:root >/dev/null && echo "$DISPLAY" > ${displayFile}\n`, { mode: 0o755 });
    env.DISPLAY = await waitFor('XWayland', async () => {
      await swaymsg('exec', shareDisplay);
      await new Promise((resolve) => setTimeout(resolve, 200));
      const display = (() => {
        try {
          return readFileSync(displayFile, 'utf8').trim();
        } catch {
          return '';
        }
      })();
      return display && (await run('xdpyinfo', [], { ...env, DISPLAY: display }).then(() => display));
    }, 20_000);

    started.push(await startSessionBus(env));

    const pointer = start(join(toolsDir, 'virtual-pointer'), [], { env });
    started.push(pointer);
    await lineReader(pointer).waitFor('the virtual pointer', (lines) => lines.includes('ready'));
    const keyboard = start(join(toolsDir, 'virtual-keyboard'), [], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    started.push(keyboard);
    const keyboardOutput = lineReader(keyboard);
    await keyboardOutput.waitFor('the virtual keyboard', (lines) => lines.includes('ready'));

    let keysSent = 0;
    const sendKeys = async (steps: string[]) => {
      keyboard.child.stdin!.write(steps.map((step) => `${step}\n`).join(''));
      keysSent += steps.length;
      await keyboardOutput.waitFor('the keys delivered', (lines) => {
        const error = lines.find((line) => line.startsWith('error'));
        if (error) throw new Error(error);
        return lines.filter((line) => line === 'ok').length >= keysSent;
      });
    };
    const keysym = (name: string) =>
      ({ ctrl: 'Control_L', shift: 'Shift_L', alt: 'Alt_L', super: 'Super_L', enter: 'Return', space: 'space' })[
        name.toLowerCase()
      ] ?? name.toLowerCase();

    const desktop: WaylandDesktop = {
      wayland: true,
      display: env.DISPLAY!,
      env,
      home,
      swaymsg,
      async movePointer(x, y) {
        await swaymsg('seat', 'seat0', 'cursor', 'set', String(x), String(y));
      },
      async click(x, y) {
        await desktop.movePointer(x, y);
        await swaymsg('seat', 'seat0', 'cursor', 'press', 'button1');
        await swaymsg('seat', 'seat0', 'cursor', 'release', 'button1');
      },
      async key(combination) {
        const keys = combination.split('+').map(keysym);
        await sendKeys([...keys.map((k) => `press ${k}`), ...[...keys].reverse().map((k) => `release ${k}`)]);
      },
      async type(text) {
        await sendKeys([...text].flatMap((c) => [`press ${keysym(c === ' ' ? 'space' : c)}`, `release ${keysym(c === ' ' ? 'space' : c)}`]));
      },
      async startNativeWindow() {
        const window = start('/usr/bin/python3', [join(waylandDir, 'native-window.py')], { env });
        started.push(window);
        await lineReader(window).waitFor('the native window', (lines) => lines.includes('ready'));
        return {
          events: () => lineReader(window).lines().filter((line) => line !== 'ready'),
          stop: () => window.stop(),
        };
      },
      async screenshot(path) {
        // The seat's cursor would stand in the picture.
        await swaymsg('seat', 'seat0', 'hide_cursor', '1').catch(() => {});
        await new Promise((resolve) => setTimeout(resolve, 50));
        await run('grim', [path], env);
      },
      stop,
    };
    return desktop;
  } catch (error) {
    await stop();
    throw error;
  }
}
