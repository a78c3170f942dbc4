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

export async function startProgram(desktop: Desktop, extraEnv: NodeJS.ProcessEnv = {}): Promise<Program> {
  if (!existsSync(programPath)) throw new Error(`no test build at ${programPath}: run e2e/build.sh`);
  const inspectorPort = await freePort();
  const process = start(programPath, [], {
    env: { ...desktop.env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`, ...extraEnv },
  });
  return {
    process,
    pid: process.child.pid!,
    inspectorPort,
    exited: process.exited,
    stop: () => process.stop(),
  };
}
