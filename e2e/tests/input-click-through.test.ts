import { beforeAll, describe, expect, it } from 'vitest';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { sleep, waitFor, type Started } from '../harness/processes';
import { useSession } from '../harness/session';

// The pet window covers the 1600 by 900 screen at (0, 0); a window of another
// program lies below it, over the same area, and tells what it receives.
describe('click-through', () => {
  const session = useSession({ desktop: { windowManager: true, screen: '1600x900' } });
  let below: Started;

  const clicksBelow = () => below.stdout().split('\n').filter((line) => line.startsWith('ButtonPress')).length;
  const clicksOnPage = () => session.page.execute<number[][]>('return window.__e2eClicks;');
  const hostEvents = async () => (await takeHostEvents(session.page)).map(([name]) => name);
  const clickAt = async (x: number, y: number) => {
    await session.xdotool('mousemove', String(x), String(y));
    await sleep(300);
    await session.xdotool('click', '1');
    await sleep(300);
  };

  beforeAll(async () => {
    await session.petWindowId();
    below = session.spawn('xev', ['-geometry', '1600x900+0+0', '-name', 'below', '-event', 'button']);
    await waitFor('the window below', () => session.xdotool('search', '--onlyvisible', '--name', '^below$').catch(() => ''));
    await session.page.executeAsync(`
      window.__e2eClicks = [];
      document.addEventListener('mousedown', (e) => window.__e2eClicks.push([e.clientX, e.clientY]), true);
      return true;`);
    await recordHostEvents(session.page, ['cursor-pet-enter', 'cursor-pet-leave']);
  });

  it('in mode 0 the pet window takes every click', async () => {
    await clickAt(800, 600);
    expect(await clicksOnPage()).toEqual([[800, 600]]);
    expect(clicksBelow()).toBe(0);
  });

  it('following the pet, a click outside the rectangle reaches the window below and one inside reaches the page', async () => {
    await session.xdotool('mousemove', '800', '600');
    expect(await session.command('update_pet_bounds', { x: 100, y: 100, w: 200, h: 200 })).toBeNull();
    expect(await session.command('set_passthrough_mode', { mode: 1 })).toBeNull();
    await sleep(700); // the window takes input 400 ms longer after the pointer left
    await clickAt(800, 600);
    expect(clicksBelow()).toBe(1);

    await clickAt(200, 200);
    expect(await clicksOnPage()).toEqual([[800, 600], [200, 200]]);
    expect(clicksBelow()).toBe(1);
    expect(await hostEvents()).toEqual(['cursor-pet-leave', 'cursor-pet-enter']);
  });

  it('set_cursor_passthrough switches the window at once, past the mode', async () => {
    expect(await session.command('set_passthrough_mode', { mode: 0 })).toBeNull();
    await sleep(300);
    expect(await session.command('set_cursor_passthrough', { ignore: true })).toBeNull();
    await clickAt(200, 200);
    expect(clicksBelow()).toBe(2);
    expect(await session.command('set_cursor_passthrough', { ignore: false })).toBeNull();
    await clickAt(210, 210);
    expect((await clicksOnPage()).at(-1)).toEqual([210, 210]);
    expect(clicksBelow()).toBe(2);
  });
});
