import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram, type Program } from '../harness/program';
import { waitFor } from '../harness/processes';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { petWindowId, windowFacts, xdotool } from '../harness/x11';

describe('host commands through the page channel', () => {
  let desktop: Desktop;
  let program: Program;
  let page: PageDriver;
  let id: string;
  screenshotOnFailure(() => desktop);

  const command = (name: string, args: Record<string, unknown> = {}) => page.executeAsync(hostCall('command', name, args));

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true });
    program = await startProgram(desktop);
    page = await attachDriver(program);
    id = await petWindowId(desktop, program.pid);
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await desktop?.stop();
  });

  it('hide_window unmaps the pet window and show_window maps and focuses it again', async () => {
    expect(await command('hide_window')).toBeNull();
    await waitFor('the hidden window', async () => !(await windowFacts(desktop, id)).mapped);
    expect(await command('hide_window')).toBeNull();
    expect(await command('show_window')).toBeNull();
    await waitFor('the shown window', async () => (await windowFacts(desktop, id)).mapped);
    await waitFor('the focused window', async () => (await xdotool(desktop, 'getwindowfocus')).trim() === id);
  });

  it('rejects bad arguments with a text naming the argument and the command', async () => {
    await expect(command('update_pet_bounds', { x: 10.5, y: 1, w: 2, h: 3 })).rejects.toThrow(
      /`x`.*update_pet_bounds/,
    );
    await expect(command('set_passthrough_active', { active: 'true' })).rejects.toThrow(
      /`active`.*set_passthrough_active/,
    );
    await expect(command('set_pet_to_monitor', { index: 18446744073709551616 })).rejects.toThrow(/`index`/);
  });

  it('answers null for a monitor index past the end and takes any mode number', async () => {
    // Xvfb shows one monitor.
    expect(await command('set_pet_to_monitor', { index: 1 })).toBeNull();
    expect(await command('set_passthrough_mode', { mode: 7 })).toBeNull();
  });
});

describe('losing the X server', () => {
  it('ends the program instead of leaving it polling', async () => {
    const desktop = await startDesktop();
    const program = await startProgram(desktop);
    try {
      await petWindowId(desktop, program.pid);
      await desktop.stop();
      const exit = await Promise.race([program.exited, new Promise((r) => setTimeout(() => r('still running'), 10_000))]);
      expect(exit).not.toBe('still running');
      expect(program.process.stderr()).not.toBe('');
    } finally {
      await program.stop();
    }
  });
});
