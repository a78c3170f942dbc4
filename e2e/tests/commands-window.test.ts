import { describe, expect, it } from 'vitest';
import { exitWithin, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';

describe('host commands through the page channel', () => {
  const session = useSession({ desktop: { windowManager: true } });

  it('hide_window unmaps the pet window and show_window maps and focuses it again', async () => {
    const id = await session.petWindowId();
    expect(await session.command('hide_window')).toBeNull();
    await session.waitMapped(false);
    expect(await session.command('hide_window')).toBeNull();
    expect(await session.command('show_window')).toBeNull();
    await session.waitMapped(true);
    await waitFor('the focused window', async () => (await session.xdotool('getwindowfocus')).trim() === id);
  });

  it('rejects bad arguments with a text naming the argument and the command', async () => {
    await expect(session.command('update_pet_bounds', { x: 10.5, y: 1, w: 2, h: 3 })).rejects.toThrow(
      /`x`.*update_pet_bounds/,
    );
    await expect(session.command('set_passthrough_active', { active: 'true' })).rejects.toThrow(
      /`active`.*set_passthrough_active/,
    );
    await expect(session.command('set_pet_to_monitor', { index: 18446744073709551616 })).rejects.toThrow(/`index`/);
  });

  it('answers null for a monitor index past the end and takes any mode number', async () => {
    // Xvfb shows one monitor.
    expect(await session.command('set_pet_to_monitor', { index: 1 })).toBeNull();
    expect(await session.command('set_passthrough_mode', { mode: 7 })).toBeNull();
  });
});

describe('losing the X server', () => {
  const session = useSession({ program: { page: false } });

  it('ends the program instead of leaving it polling', async () => {
    await session.petWindowId();
    await session.desktop.stop();
    const exit = await exitWithin(session.program.exited, 10_000);
    expect(exit).not.toBe('still running');
    expect(session.program.process.stderr()).not.toBe('');
  });
});
