// An xterm on the test desktop that tells what reached it: the keys typed
// into it and the button presses on it. Its shell asks the terminal to
// report buttons (SGR mouse mode) and copies everything it reads to a file,
// raw and unechoed, so a press of the first button shows there as
// ESC [ < 0 ; column ; row M and its release with a final m.
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import type { Desktop } from './desktop';
import { run, waitFor, type Started } from './processes';
import { windowFacts, type WindowFacts } from './x11';

export interface XtermWitness {
  window: WindowFacts;
  /** Everything typed into it so far, presses left out. */
  typed(): string;
  /** How many presses of the first button reached it so far. */
  presses(): number;
}

const PRESS_OF_FIRST_BUTTON = /\x1b\[<0;\d+;\d+M/g;
const MOUSE_REPORT = /\x1b\[<\d+;\d+;\d+[Mm]/g;
const TITLE = 'e2e-xterm';

/** Starts the xterm at `geometry` (columns x rows ± X ± Y) with `spawn`, which ends it with its owner. */
export async function startXtermWitness(
  desktop: Desktop,
  spawn: (command: string, args: string[]) => Started,
  geometry = '220x80-0+0',
): Promise<XtermWitness> {
  const log = join(desktop.home, 'xterm-input');
  const shell = `printf '\\033[?1000h\\033[?1006h'; stty raw -echo; exec cat > '${log}'`;
  spawn('xterm', ['-title', TITLE, '-geometry', geometry, '-bg', '#1e2a36', '-fg', '#d8e0e8', '-e', 'sh', '-c', shell]);
  const id = await waitFor('the xterm', async () =>
    (await run('xdotool', ['search', '--onlyvisible', '--name', `^${TITLE}$`], desktop.env).catch(() => '')).split('\n')[0],
  );
  await waitFor('the xterm reading its input', () => existsSync(log));
  const read = () => readFileSync(log, 'latin1');
  return {
    window: await windowFacts(desktop, id),
    typed: () => read().replace(MOUSE_REPORT, ''),
    presses: () => read().match(PRESS_OF_FIRST_BUTTON)?.length ?? 0,
  };
}
