// Desktop activity for the benchmarks: every period, a burst of typing and a
// burst of clicks on the bare desktop (away from the pet), through xdotool,
// so that the program's input monitor reports typing and clicking and the pet
// switches animations.
import type { Desktop } from '../harness/desktop';
import { sleep } from '../harness/processes';
import { xdotool } from '../harness/x11';

/** Where the clicks land: the desktop's top left, far from the pet at the bottom right. */
const CLICK_AT = ['200', '200'];
/** Longer than the page's typing hold, so that the pet goes back to idle between typing and clicks. */
const TYPING_SETTLES_MS = 1500;

export function startInputBursts(desktop: Desktop, periodMs: number): () => Promise<void> {
  let running: Promise<unknown> = Promise.resolve();
  const burst = () => {
    // The typing ends before the clicks start, so that each burst switches typing -> idle -> click -> idle.
    running = (async () => {
      await xdotool(desktop, 'type', '--delay', '60', 'plumwick');
      await sleep(TYPING_SETTLES_MS);
      await xdotool(desktop, 'mousemove', ...CLICK_AT, 'click', '--repeat', '3', '--delay', '80', '1');
    })().catch((error) => console.warn('input burst failed:', error));
  };
  const timer = setInterval(burst, periodMs);
  burst();
  return async () => {
    clearInterval(timer);
    await running;
  };
}
