// Another program's window on the test desktop (xev, which logs what it is
// sent), made full-screen and activated the way a user's window manager
// would, and whether the page draws the pet meanwhile.
import { run, waitFor, type Started } from './processes';
import type { Session } from './session';
import type { PageDriver } from './webdriver';

export interface OtherWindow {
  id: string;
  /** Button presses the window has received so far. */
  clicks(): number;
  setFullscreen(on: boolean): Promise<void>;
  /** Activates it through the window manager and waits until it is the active window. */
  activate(): Promise<void>;
}

/** Starts an xev window named `name` at `geometry` (WIDTHxHEIGHT+X+Y) and activates it. */
export async function startOtherWindow(session: Pick<Session, 'spawn' | 'xdotool' | 'desktop'>, name: string, geometry: string): Promise<OtherWindow> {
  const xev: Started = session.spawn('xev', ['-geometry', geometry, '-name', name, '-event', 'button']);
  const id = await waitFor(`the window ${name}`, async () =>
    (await session.xdotool('search', '--onlyvisible', '--name', `^${name}$`).catch(() => '')).trim().split('\n')[0] || undefined,
  );
  const window: OtherWindow = {
    id,
    clicks: () => xev.stdout().split('\n').filter((line) => line.startsWith('ButtonPress')).length,
    setFullscreen: (on) =>
      run('wmctrl', ['-i', '-r', id, '-b', `${on ? 'add' : 'remove'},fullscreen`], session.desktop.env).then(() => undefined),
    activate: () => session.xdotool('windowactivate', '--sync', id).then(() => undefined),
  };
  await window.activate();
  return window;
}

export const petDrawn = (page: PageDriver) =>
  page.execute<boolean>(`return document.querySelector('[data-testid="pet-hit-area"]') !== null;`);

export const waitPetDrawn = (page: PageDriver, drawn: boolean) =>
  waitFor(`the pet ${drawn ? 'drawn' : 'gone'}`, async () => ((await petDrawn(page)) === drawn ? true : undefined));
