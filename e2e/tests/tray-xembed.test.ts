import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { run, sleep, start, waitFor, type Started } from '../harness/processes';
import { startProgram, type Program } from '../harness/program';
import { startFakeWatcher } from '../harness/status-notifier';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { windowFacts, xdotool } from '../harness/x11';

/** Visible windows of the process, with their sizes (a window that goes meanwhile is left out). */
async function visibleWindows(desktop: Desktop, pid: number) {
  const ids = (await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], desktop.env).catch(() => ''))
    .split('\n')
    .filter(Boolean);
  const facts = await Promise.all(ids.map((id) => windowFacts(desktop, id).catch(() => undefined)));
  return facts.filter((f) => f !== undefined);
}

describe('the tray in an X system tray when no status-item watcher is on the bus', () => {
  let desktop: Desktop;
  let tray: Started;
  let program: Program;
  let page: PageDriver;
  let petId: string;
  let iconId: string;
  screenshotOnFailure(() => desktop);

  const mapped = async () => (await windowFacts(desktop, petId)).mapped;
  const waitMapped = (want: boolean) =>
    waitFor(`the pet window ${want ? 'mapped' : 'unmapped'}`, async () => (await mapped()) === want, 5_000);
  const clickIcon = async (button: 1 | 3) => {
    await xdotool(desktop, 'mousemove', '--window', iconId, '12', '12', 'click', String(button));
    // Apart by more than the double-click time, so each click stands alone.
    await sleep(600);
  };
  const menuWindow = async () =>
    (await visibleWindows(desktop, program.pid)).find((w) => w.id !== petId && w.id !== iconId && w.height > 200);

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, screen: '1280x720' });
    // At the left, away from the pet drawn at the bottom right, whose rectangle takes clicks.
    tray = start('trayer', ['--edge', 'bottom', '--align', 'left', '--widthtype', 'request', '--height', '36'], {
      env: desktop.env,
    });
    program = await startProgram(desktop);
    // Both carry the product name: the pet window is the one that covers the screen.
    petId = await waitFor('the pet window', async () =>
      (await visibleWindows(desktop, program.pid)).find((w) => w.width === 1280)?.id,
    );
    iconId = await waitFor('the icon docked in the tray', async () => {
      const icon = (await visibleWindows(desktop, program.pid)).find((w) => w.width <= 64 && w.height <= 64);
      return icon?.id;
    });
    page = await attachDriver(program);
    // The pet window covers the screen, tray included: let every click through.
    await page.executeAsync(hostCall('command', 'set_passthrough_mode', { mode: 2 }));
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await tray?.stop();
    await desktop?.stop();
  });

  it('docks the application icon in the tray', async () => {
    const icon = await windowFacts(desktop, iconId);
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
    await xdotool(desktop, 'key', 'Escape');
    await waitFor('the menu to close', async () => !(await menuWindow()));
    expect(await mapped()).toBe(true);
  });

  it('runs the chosen item through the menu handler', async () => {
    await recordHostEvents(page, ['tray-action']);
    // From the top: 显示宠物.
    await clickIcon(3);
    await waitFor('the tray menu', menuWindow);
    await xdotool(desktop, 'key', 'Down', 'Return');
    await waitMapped(true);
    const events = await waitFor('the tray action in the page', async () => {
      const got = await takeHostEvents(page);
      return got.length ? got : undefined;
    });
    expect(events).toEqual([['tray-action', 'show']]);
  });

  it('leaves the X tray while a status-item watcher hosts the item, and comes back when it goes', async () => {
    // Hidden, the icon gives up its window in the tray; shown again it docks with a new one.
    const iconMapped = async () =>
      (await visibleWindows(desktop, program.pid)).some((w) => w.mapped && w.width <= 64 && w.height <= 64);
    const watcher = await startFakeWatcher(desktop);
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

  it('docks in the X system tray', async () => {
    const desktop = await startDesktop({ screen: '1280x720' });
    const tray = start('trayer', ['--edge', 'bottom', '--align', 'right', '--widthtype', 'request'], {
      env: desktop.env,
    });
    try {
      const program = await startProgram(desktop, noBus);
      await waitFor('the icon docked in the tray', async () =>
        (await visibleWindows(desktop, program.pid)).some((w) => w.width <= 64 && w.height <= 64),
      );
      expect(program.process.child.exitCode).toBeNull();
      await program.stop();
    } finally {
      await tray.stop();
      await desktop.stop();
    }
  });

  it('does not start when there is no X system tray either', async () => {
    const desktop = await startDesktop();
    try {
      const program = await startProgram(desktop, noBus);
      const exit = await Promise.race([program.exited, sleep(30_000).then(() => 'still running')]);
      expect(exit).toEqual({ code: 1, signal: null });
      expect(program.process.stderr()).toMatch(/fatal: cannot make a tray icon/);
    } finally {
      await desktop.stop();
    }
  });
});
