// One end-to-end session: `useSession` registers, for the describe block it
// is called in, the set-up and the teardown of a private desktop, optionally
// the reference server, the program with WebDriver attached to its page, and
// a screenshot of the desktop for each failed test.
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { startServerProcess, type ServerProcess, type Token } from '../../server/test/serverProcess';
import { screenshotOnFailure } from './artifacts';
import { startDesktop, type Desktop, type DesktopOptions } from './desktop';
import { canRunXorg, startMultiMonitorDesktop, type MultiMonitorOptions } from './multi-monitor';
import { start, waitFor, type Started } from './processes';
import { startProgram, type Program, type ProgramOptions } from './program';
import { canRunWayland, startWaylandDesktop, type WaylandDesktop, type WaylandDesktopOptions } from './wayland-desktop';
import { attachDriver, hostCall, type PageDriver } from './webdriver';
import { petWindowId, windowFacts, xdotool } from './x11';

export interface SessionProgramOptions extends ProgramOptions {
  /** Attach WebDriver to the page (the default); without it `page` and the host calls are unavailable. */
  page?: boolean;
}

export interface SessionOptions {
  /**
   * Xvfb (the default), Xorg with the dummy driver and one output per monitor,
   * or headless sway with XWayland (both need root).
   */
  desktop?: DesktopOptions | MultiMonitorOptions | { wayland: WaylandDesktopOptions };
  /** The reference server on a free port with a fresh data file, and a token for each of these logins. */
  server?: {
    tokensFor?: string[];
    /** More options for the server's `start`, made when the server starts. */
    args?: () => string[] | Promise<string[]>;
  };
  /** The program as the set-up starts it, or `false` when the test starts it with `startProgram`. */
  program?: SessionProgramOptions | false;
}

export interface Session {
  readonly desktop: Desktop;
  /** The same desktop, when the session asked for Wayland. */
  readonly wayland: WaylandDesktop;
  readonly server: ServerProcess;
  /** Tokens made for `server.tokensFor`, by login. */
  readonly tokens: Record<string, Token>;
  readonly program: Program;
  readonly page: PageDriver;
  /** Ends the program this session runs, if any, and starts it afresh. */
  startProgram(options?: SessionProgramOptions): Promise<Program>;
  /** Attaches WebDriver to the running program's page (when started with `page: false`). */
  attachPage(): Promise<PageDriver>;
  /** A host command, called from the page as the page calls it. */
  command<T = unknown>(name: string, args?: Record<string, unknown>): Promise<T>;
  /** A built-in operation (`facility:operation`), called from the page. */
  builtin<T = unknown>(name: string, args?: Record<string, unknown>): Promise<T>;
  /** The running program's pet window, once it exists. */
  petWindowId(): Promise<string>;
  mapped(): Promise<boolean>;
  waitMapped(mapped: boolean): Promise<void>;
  /** Real input and window queries on the desktop. */
  xdotool(...args: string[]): Promise<string>;
  /** Starts a helper program on the desktop; it is ended with the session. */
  spawn(command: string, args: string[]): Started;
  /** Runs `teardown` when the session ends, after the program and before the server and the desktop. */
  onTeardown(teardown: () => unknown): void;
}

/** Runs every step, also after one fails, and then throws the first failure. */
async function runAll(steps: (() => unknown)[]): Promise<void> {
  const failures: unknown[] = [];
  for (const step of steps) await Promise.resolve().then(step).catch((error) => failures.push(error));
  if (failures.length) throw failures[0];
}

function required<T>(value: T | undefined, what: string): T {
  if (value === undefined) throw new Error(`the session has no ${what}`);
  return value;
}

export function useSession(options: SessionOptions = {}): Session {
  let desktop: Desktop | undefined;
  let server: ServerProcess | undefined;
  const tokens: Record<string, Token> = {};
  let program: Program | undefined;
  let page: PageDriver | undefined;
  let petWindow: Promise<string> | undefined;
  const teardowns: (() => unknown)[] = [];

  const stopProgram = async () => {
    await page?.close();
    await program?.stop();
    page = undefined;
    program = undefined;
    petWindow = undefined;
  };

  const session: Session = {
    get desktop() {
      return required(desktop, 'desktop');
    },
    get wayland() {
      const current = session.desktop;
      if (!('wayland' in current)) throw new Error('the session has no Wayland desktop (ask for `desktop: { wayland: {} }`)');
      return current as WaylandDesktop;
    },
    get server() {
      return required(server, 'server (ask for `server` in its options)');
    },
    tokens,
    get program() {
      return required(program, 'program');
    },
    get page() {
      return required(page, 'WebDriver session on the page');
    },
    async startProgram({ page: attach = true, ...programOptions } = {}) {
      await stopProgram();
      program = await startProgram(session.desktop, programOptions);
      if (attach) await session.attachPage();
      return program;
    },
    attachPage: async () => (page = await attachDriver(session.program)),
    command: (name, args = {}) => session.page.executeAsync(hostCall('command', name, args)),
    builtin: (name, args = {}) => session.page.executeAsync(hostCall('builtin', name, args)),
    petWindowId() {
      petWindow ??= petWindowId(session.desktop, session.program.pid).catch((error) => {
        petWindow = undefined;
        throw error;
      });
      return petWindow;
    },
    mapped: async () => (await windowFacts(session.desktop, await session.petWindowId())).mapped,
    async waitMapped(mapped) {
      await waitFor(`the pet window ${mapped ? 'mapped' : 'unmapped'}`, async () => (await session.mapped()) === mapped);
    },
    xdotool: (...args) => xdotool(session.desktop, ...args),
    spawn(command, args) {
      const helper = start(command, args, { env: session.desktop.env });
      teardowns.push(() => helper.stop());
      return helper;
    },
    onTeardown: (teardown) => void teardowns.push(teardown),
  };

  const wanted = options.desktop ?? {};
  if (('monitors' in wanted && !canRunXorg) || ('wayland' in wanted && !canRunWayland)) {
    beforeAll(() => console.warn('skipped: needs root (Xorg with the dummy driver, or sway as another user)'));
    beforeEach((context) => context.skip('skipped: needs root'));
    return session;
  }

  screenshotOnFailure(() => desktop);
  beforeAll(async () => {
    desktop =
      'monitors' in wanted
        ? await startMultiMonitorDesktop(wanted)
        : 'wayland' in wanted
          ? await startWaylandDesktop(wanted.wayland)
          : await startDesktop(wanted);
    if (options.server) {
      server = await startServerProcess({
        args: await options.server.args?.(),
        spawn: (command, args, spawnOptions) => start(command, args, spawnOptions).child,
      });
      for (const login of options.server.tokensFor ?? []) tokens[login] = await server.token(login);
    }
    if (options.program !== false) await session.startProgram(options.program);
  });
  afterAll(() => runAll([stopProgram, ...[...teardowns].reverse(), () => server?.stop(), () => desktop?.stop()]));
  return session;
}
