// Window facts from the X server, and real input through xdotool.
import type { Desktop } from './desktop';
import { run, waitFor } from './processes';

export interface WindowFacts {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
  mapped: boolean;
  depth: number;
  states: string[];
  title: string;
}

/**
 * The pet window of process `pid`: its mapped window named "Plumwick Pet"
 * with the largest area (a docked tray icon carries the same name).
 */
export async function petWindowId(desktop: Desktop, pid: number): Promise<string> {
  return waitFor('the pet window', async () => {
    const ids = (await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), '--name', '^Plumwick Pet$'], desktop.env).catch(() => ''))
      .split('\n')
      .filter(Boolean);
    let best: { id: string; area: number } | undefined;
    for (const id of ids) {
      const facts = await windowFacts(desktop, id).catch(() => undefined);
      const area = facts ? facts.width * facts.height : 0;
      if (!best || area > best.area) best = { id, area };
    }
    return best?.id;
  });
}

export async function windowFacts(desktop: Desktop, id: string): Promise<WindowFacts> {
  const info = await run('xwininfo', ['-id', id], desktop.env);
  const number = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)?.[1]);
  const props = await run('xprop', ['-id', id, '_NET_WM_STATE', '_NET_WM_NAME'], desktop.env);
  const states = /_NET_WM_STATE\(ATOM\) = (.*)/.exec(props)?.[1].split(', ').map((s) => s.trim()) ?? [];
  return {
    id,
    x: number('Absolute upper-left X'),
    y: number('Absolute upper-left Y'),
    width: number('Width'),
    height: number('Height'),
    depth: number('Depth'),
    mapped: /Map State: IsViewable/.test(info),
    states,
    title: /_NET_WM_NAME\(UTF8_STRING\) = "(.*)"/.exec(props)?.[1] ?? '',
  };
}

export function xdotool(desktop: Desktop, ...args: string[]): Promise<string> {
  return run('xdotool', args, desktop.env);
}

/**
 * The mean brightness, 0 to 1, of a rectangle of the screen as it is shown
 * (a capture of the root window, so with a compositor its composed picture).
 */
export async function screenBrightness(desktop: Desktop, box: { x: number; y: number; width: number; height: number }): Promise<number> {
  const crop = `${Math.round(box.width)}x${Math.round(box.height)}+${Math.round(box.x)}+${Math.round(box.y)}`;
  const mean = await run('sh', ['-c', `import -window root png:- | convert png:- -crop ${crop} +repage -colorspace Gray -format '%[fx:mean]' info:`], desktop.env);
  return Number(mean.trim());
}
