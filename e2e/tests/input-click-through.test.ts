import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram, type Program } from '../harness/program';
import { sleep, start, waitFor, type Started } from '../harness/processes';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { petWindowId, xdotool } from '../harness/x11';

// The pet window covers the 1600 by 900 screen at (0, 0); a window of another
// program lies below it, over the same area, and tells what it receives.
describe('click-through', () => {
  let desktop: Desktop;
  let program: Program;
  let page: PageDriver;
  let below: Started;
  screenshotOnFailure(() => desktop);

  const command = (name: string, args: Record<string, unknown> = {}) => page.executeAsync(hostCall('command', name, args));
  const clicksBelow = () => below.stdout().split('\n').filter((line) => line.startsWith('ButtonPress')).length;
  const clicksOnPage = () => page.execute<number[][]>('return window.__e2eClicks;');
  const hostEvents = async () => (await takeHostEvents(page)).map(([name]) => name);
  const clickAt = async (x: number, y: number) => {
    await xdotool(desktop, 'mousemove', String(x), String(y));
    await sleep(300);
    await xdotool(desktop, 'click', '1');
    await sleep(300);
  };

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, screen: '1600x900' });
    program = await startProgram(desktop);
    page = await attachDriver(program);
    await petWindowId(desktop, program.pid);
    below = start('xev', ['-geometry', '1600x900+0+0', '-name', 'below', '-event', 'button'], { env: desktop.env });
    await waitFor('the window below', () => xdotool(desktop, 'search', '--onlyvisible', '--name', '^below$').catch(() => ''));
    await page.executeAsync(`
      window.__e2eClicks = [];
      document.addEventListener('mousedown', (e) => window.__e2eClicks.push([e.clientX, e.clientY]), true);
      return true;`);
    await recordHostEvents(page, ['cursor-pet-enter', 'cursor-pet-leave']);
  });
  afterAll(async () => {
    await page?.close();
    await below?.stop();
    await program?.stop();
    await desktop?.stop();
  });

  it('in mode 0 the pet window takes every click', async () => {
    await clickAt(800, 600);
    expect(await clicksOnPage()).toEqual([[800, 600]]);
    expect(clicksBelow()).toBe(0);
  });

  it('following the pet, a click outside the rectangle reaches the window below and one inside reaches the page', async () => {
    await xdotool(desktop, 'mousemove', '800', '600');
    expect(await command('update_pet_bounds', { x: 100, y: 100, w: 200, h: 200 })).toBeNull();
    expect(await command('set_passthrough_mode', { mode: 1 })).toBeNull();
    await sleep(700); // the window takes input 400 ms longer after the pointer left
    await clickAt(800, 600);
    expect(clicksBelow()).toBe(1);

    await clickAt(200, 200);
    expect(await clicksOnPage()).toEqual([[800, 600], [200, 200]]);
    expect(clicksBelow()).toBe(1);
    expect(await hostEvents()).toEqual(['cursor-pet-leave', 'cursor-pet-enter']);
  });

  it('set_cursor_passthrough switches the window at once, past the mode', async () => {
    expect(await command('set_passthrough_mode', { mode: 0 })).toBeNull();
    await sleep(300);
    expect(await command('set_cursor_passthrough', { ignore: true })).toBeNull();
    await clickAt(200, 200);
    expect(clicksBelow()).toBe(2);
    expect(await command('set_cursor_passthrough', { ignore: false })).toBeNull();
    await clickAt(210, 210);
    expect((await clicksOnPage()).at(-1)).toEqual([210, 210]);
    expect(clicksBelow()).toBe(2);
  });
});
