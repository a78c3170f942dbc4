// The real program, started on a test desktop.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Desktop } from './desktop';
import { freePort } from './ports';
import { start, type Exit, type Started } from './processes';

/** The test build (made with PLUMWICK_TEST_AUTOMATION=ON); PLUMWICK_PET_BIN overrides it. */
export const programPath =
  process.env.PLUMWICK_PET_BIN ??
  fileURLToPath(new URL('../../build/e2e/src/platform/linux/plumwick-pet', import.meta.url));

export interface Program {
  process: Started;
  pid: number;
  /** The port of the web inspector that WebDriver attaches to. */
  inspectorPort: number;
  exited: Promise<Exit>;
  stop(): Promise<Exit>;
}

export interface ProgramOptions {
  /** The test build unless told otherwise (a copy of it installed elsewhere, say). */
  executable?: string;
  /** Added to the desktop's environment. */
  env?: NodeJS.ProcessEnv;
}

/** Starts the program with a web inspector port that WebDriver can attach to. */
export async function startProgram(desktop: Desktop, { executable = programPath, env = {} }: ProgramOptions = {}): Promise<Program> {
  if (!existsSync(executable)) throw new Error(`no program at ${executable}: run e2e/build.sh`);
  const inspectorPort = await freePort();
  const process = start(executable, [], {
    env: { ...desktop.env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`, ...env },
  });
  return {
    process,
    pid: process.child.pid!,
    inspectorPort,
    exited: process.exited,
    stop: () => process.stop(),
  };
}
