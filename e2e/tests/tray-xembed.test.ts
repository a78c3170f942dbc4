import { beforeAll, describe, expect, it } from 'vitest';
import type { Desktop } from '../harness/desktop';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { exitWithin, run, sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { waitForPage } from '../harness/signed-in-pet';
import { startFakeWatcher } from '../harness/status-notifier';
import { windowFacts } from '../harness/x11';

/** Visible windows of the process, with their sizes (a window that goes meanwhile is left out). */
async function visibleWindows(desktop: Desktop, pid: number) {
  const ids = (await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], desktop.env).catch(() => ''))
    .split('\n')
    .filter(Boolean);
  const facts = await Promise.all(ids.map((id) => windowFacts(desktop, id).catch(() => undefined)));
  return facts.filter((f) => f !== undefined);
}

describe('the tray in an X system tray when no status-item watcher is on the bus', () => {
  const session = useSession({ desktop: { windowManager: true, screen: '1280x720' }, program: false });
  const { mapped, waitMapped } = session;
  let petId: string;
  let iconId: string;

  const clickIcon = async (button: 1 | 3) => {
    await session.xdotool('mousemove', '--window', iconId, '12', '12', 'click', String(button));
    // Apart by more than the double-click time, so each click stands alone.
    await sleep(600);
  };
  const windows = () => visibleWindows(session.desktop, session.program.pid);
  const menuWindow = async () =>
    (await windows()).find((w) => w.id !== petId && w.id !== iconId && w.height > 200);

  beforeAll(async () => {
    // At the left, away from the pet drawn at the bottom right, whose rectangle takes clicks.
    session.spawn('trayer', ['--edge', 'bottom', '--align', 'left', '--widthtype', 'request', '--height', '36']);
    await session.startProgram({ page: false });
    // Both carry the product name: the pet window is the one that covers the screen.
    petId = await waitFor('the pet window', async () => (await windows()).find((w) => w.width === 1280)?.id);
    iconId = await waitFor('the icon docked in the tray', async () => {
      const icon = (await windows()).find((w) => w.width <= 64 && w.height <= 64);
      return icon?.id;
    });
    await session.attachPage();
    // The signed-out page makes the window take every click once it has started;
    // after that, the window covers the screen, tray included: let every click through.
    await waitForPage(session.page, '.sign-in__card');
    await session.command('set_passthrough_mode', { mode: 2 });
  });

  it('docks the application icon in the tray', async () => {
    const icon = await windowFacts(session.desktop, iconId);
    expect(icon).toMatchObject({ mapped: true, title: 'Plumwick Pet' });
    expect(icon.y).toBeGreaterThan(720 - 40);
  });

  it('toggles the pet on a left click', async () => {
    await waitMapped(true);
    await clickIcon(1);
    await waitMapped(false);
    await clickIcon(1);
    await waitMapped(true);
  });

  // The pet was hidden and shown again by the clicks above: it must still let
  // the clicks over the tray through.
  it('opens the menu on a right click and leaves the pet as it is', async () => {
    await waitMapped(true);
    await clickIcon(3);
    const menu = await waitFor('the tray menu', menuWindow);
    expect(menu.mapped).toBe(true);
    await session.xdotool('key', 'Escape');
    await waitFor('the menu to close', async () => !(await menuWindow()));
    expect(await mapped()).toBe(true);
  });

  it('runs the chosen item through the menu handler', async () => {
    await recordHostEvents(session.page, ['tray-action']);
    // From the top: 显示宠物.
    await clickIcon(3);
    await waitFor('the tray menu', menuWindow);
    await session.xdotool('key', 'Down', 'Return');
    await waitMapped(true);
    const events = await waitFor('the tray action in the page', async () => {
      const got = await takeHostEvents(session.page);
      return got.length ? got : undefined;
    });
    expect(events).toEqual([['tray-action', 'show']]);
  });

  it('leaves the X tray while a status-item watcher hosts the item, and comes back when it goes', async () => {
    // Hidden, the icon gives up its window in the tray; shown again it docks with a new one.
    const iconMapped = async () =>
      (await windows()).some((w) => w.mapped && w.width <= 64 && w.height <= 64);
    const watcher = await startFakeWatcher(session.desktop);
    try {
      await waitFor('the item to register', () => watcher.registrations[0]);
      await waitFor('the X icon to leave', async () => !(await iconMapped()));
    } finally {
      watcher.close();
    }
    await waitFor('the X icon to come back', iconMapped);
  });
});

describe('without a session bus', () => {
  const noBus = { DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/bus' };

  describe('beside an X system tray', () => {
    const session = useSession({ desktop: { screen: '1280x720' }, program: false });

    it('docks in an X system tray that comes up after it started', async () => {
      // As a panel at login may: the start must not depend on who is first.
      session.spawn('sh', ['-c', 'sleep 2; exec trayer --edge bottom --align right --widthtype request']);
      const program = await session.startProgram({ env: noBus, page: false });
      await waitFor('the icon docked in the tray', async () =>
        (await visibleWindows(session.desktop, program.pid)).some((w) => w.width <= 64 && w.height <= 64),
      );
      expect(program.process.child.exitCode).toBeNull();
    });
  });

  describe('without an X system tray either', () => {
    const session = useSession({ program: { env: noBus, page: false } });

    it('does not start', async () => {
      const exit = await exitWithin(session.program.exited, 30_000);
      expect(exit).toEqual({ code: 1, signal: null });
      expect(session.program.process.stderr()).toMatch(/fatal: cannot make a tray icon/);
    });
  });
});
