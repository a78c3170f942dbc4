// The whole stage for tests of the program's life as a person lives it, set
// up in this order for the describe block that calls `useStage`: an X server
// of 1920 by 1080 at 24 bits with openbox and xcompmgr, a session bus and
// fresh home and XDG folders (the session's desktop), the reference server on
// a free port with a fresh data file and its request log, gnome-keyring's secret service unlocked
// from a test password, the stand-in tray watcher, the test browser, an xterm
// that witnesses input, and the program's test build in a time zone where it
// is 08:xx, on its sign-in screen pointed at the server. Everything is torn
// down in the reverse order, also when a step fails; on a signal the tracked
// processes are ended (processes.ts).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeAll } from 'vitest';
import { artifactsDir } from './artifacts';
import type { Started } from './processes';
import { clockIn, morningTimeZone } from './time-zones';
import type { Program } from './program';
import { useSession, type Session } from './session';
import { openSignInScreen, startSecretService } from './signed-in-pet';
import { installTestBrowser, type TestBrowser } from './test-browser';
import { startTrayMenu, type TrayMenu } from './tray-menu';
import { startXtermWitness, type XtermWitness } from './xterm-witness';

export interface StageOptions {
  /** Xephyr shows the stage in a window on the user's display; Xvfb (the default) shows it nowhere. */
  xserver?: 'Xvfb' | 'Xephyr';
  /** Start the program on its sign-in screen (the default), or leave the start to the test. */
  program?: boolean;
}

export interface Stage {
  readonly session: Session;
  readonly tray: TrayMenu;
  readonly browser: TestBrowser;
  readonly xterm: XtermWitness;
  /** The zone the program runs in, chosen when the stage started so that it was 08:xx there. */
  readonly timeZone: string;
  /** Ends the running program, if any, and starts it again in the stage's time zone with WebDriver attached. */
  startProgram(): Promise<Program>;
  /** Every uncaught error and unhandled rejection of the pages of every program the stage started. */
  pageErrors(): string[];
}

const UNCAUGHT = /CONSOLE JS ERROR/;
// The engine's own report of a request that failed (the server down, say), in the console's error
// wording: the page sees the failure as a rejected fetch and handles it, so it is no page error.
const FAILED_REQUEST = /CONSOLE JS ERROR Fetch API cannot load /;

function required<T>(value: T | undefined, what: string): T {
  if (value === undefined) throw new Error(`the stage has no ${what} yet`);
  return value;
}

export function useStage(options: StageOptions = {}): Stage {
  const session = useSession({
    desktop: { windowManager: true, compositor: true, screen: '1920x1080', xserver: options.xserver },
    // Its log lets a test see the page's requests (server-requests.ts).
    server: { args: () => ['--log'] },
    program: false,
  });
  let tray: TrayMenu | undefined;
  let browser: TestBrowser | undefined;
  let xterm: XtermWitness | undefined;
  let timeZone: string | undefined;
  const programs: Started[] = [];

  const stage: Stage = {
    session,
    get tray() {
      return required(tray, 'tray watcher');
    },
    get browser() {
      return required(browser, 'test browser');
    },
    get xterm() {
      return required(xterm, 'xterm');
    },
    get timeZone() {
      return required(timeZone, 'time zone');
    },
    async startProgram() {
      const program = await session.startProgram({ env: { TZ: stage.timeZone } });
      programs.push(program.process);
      const pageHour = await session.page.execute<number>('return new Date().getHours();');
      const hour = Number(clockIn(stage.timeZone).slice(0, 2));
      if (pageHour !== hour) throw new Error(`the page's local hour is ${pageHour}, not ${hour} as in ${stage.timeZone}`);
      return program;
    },
    pageErrors: () =>
      programs.flatMap((program) => program.stderr().split('\n').filter((line) => UNCAUGHT.test(line) && !FAILED_REQUEST.test(line))),
  };

  // Beside the failed test's screenshot: what every program of the stage wrote, its page's console included.
  afterEach((context) => {
    if (context.task.result?.state !== 'fail' || programs.length === 0) return;
    mkdirSync(artifactsDir, { recursive: true });
    const name = context.task.name.replace(/[^a-z0-9]+/gi, '-').toLowerCase();
    const output = programs.map((program, index) => `--- program ${index + 1}\n${program.stdout()}${program.stderr()}`).join('\n');
    writeFileSync(join(artifactsDir, `${name}-program.log`), output);
  });

  beforeAll(async () => {
    timeZone = morningTimeZone();
    console.log(`stage: TZ=${timeZone}, local time ${clockIn(timeZone)}`);
    startSecretService(session.spawn);
    tray = await startTrayMenu(session.desktop);
    session.onTeardown(() => tray?.close());
    browser = installTestBrowser(session.desktop);
    session.onTeardown(() => browser?.close());
    xterm = await startXtermWitness(session.desktop, session.spawn);
    if (options.program === false) return;
    await stage.startProgram();
    await session.petWindowId();
    await openSignInScreen(session.page, session.server.api);
  }, 120_000);

  return stage;
}
