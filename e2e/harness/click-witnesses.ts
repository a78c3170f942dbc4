// Where real clicks landed: a window of another program below the pet window
// (xev, which prints each press it gets), and the page's own count of presses.
import { waitFor } from './processes';
import type { Session } from './session';
import type { PageDriver } from './webdriver';

/** Starts a window named "below" over `geometry` (WIDTHxHEIGHT+X+Y); answers how many presses reached it so far. */
export async function startWindowBelow(session: Session, geometry: string, xevOptions: string[] = []): Promise<() => number> {
  const below = session.spawn('xev', [...xevOptions, '-geometry', geometry, '-name', 'below', '-event', 'button']);
  await waitFor('the window below', () => session.xdotool('search', '--onlyvisible', '--name', '^below$').catch(() => ''));
  return () => below.stdout().split('\n').filter((line) => line.startsWith('ButtonPress')).length;
}

/** Counts the page's presses from now on (again from 0 after a reload). */
export const recordPageClicks = (page: PageDriver) =>
  page.execute(`window.__e2eClicks = 0; document.addEventListener('mousedown', () => window.__e2eClicks++, true);`);

export const pageClicks = (page: PageDriver) => page.execute<number>('return window.__e2eClicks ?? -1;');
