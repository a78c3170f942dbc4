import { beforeAll, describe, expect, it } from 'vitest';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { ITEM, startFakeWatcher, type Registration, type SessionBus } from '../harness/status-notifier';
import type { NativeWindow } from '../harness/wayland-desktop';

// On sway, which offers the layer shell, the pet window is an overlay
// surface over a native Wayland window that fills the first of two outputs
// and tells what reaches it.
describe('on a Wayland compositor with a layer shell', () => {
  const session = useSession({ desktop: { wayland: { outputs: 2 } }, program: false });
  let native: NativeWindow;
  let watcher: SessionBus & { registrations: Registration[] };

  const clicksBelow = () => native.events().filter((line) => line.startsWith('click')).length;
  const clicksOnPage = () => session.page.execute<number[][]>('return window.__e2eClicks;');
  const clickAt = async (x: number, y: number) => {
    await session.wayland.click(x, y);
    await sleep(300);
  };
  const isVisible = () => session.builtin<boolean>('window:is_visible', { label: 'pet' });

  beforeAll(async () => {
    native = await session.wayland.startNativeWindow();
    watcher = await startFakeWatcher(session.desktop);
    session.onTeardown(() => watcher.close());
    await session.startProgram();
    await session.page.executeAsync(`
      window.__e2eClicks = [];
      document.addEventListener('mousedown', (e) => window.__e2eClicks.push([e.clientX, e.clientY]), true);
      return true;`);
    await recordHostEvents(session.page, ['cursor-pet-enter', 'cursor-pet-leave', 'input-activity']);
  });

  it('starts as a layer surface and says what it cannot see', async () => {
    const stderr = session.program.process.stderr();
    expect(stderr).toContain("other programs' keys and pointer are not visible");
    expect(stderr).toContain('the shortcut Ctrl+Shift+P is unavailable on this desktop');
    expect(stderr).not.toContain('fatal');
    // No X11 window of the program: the surface is native.
    expect(await session.xdotool('search', '--pid', String(session.program.pid)).catch(() => '')).toBe('');
  });

  it('in mode 0 the surface takes every click', async () => {
    await clickAt(800, 600);
    expect(await clicksOnPage()).toEqual([[800, 600]]);
    expect(clicksBelow()).toBe(0);
  });

  it('following the pet, a click beside it reaches the native window and one on it reaches the page', async () => {
    await session.wayland.movePointer(800, 600);
    expect(await session.command('update_pet_bounds', { x: 100, y: 100, w: 200, h: 200 })).toBeNull();
    expect(await session.command('set_passthrough_mode', { mode: 1 })).toBeNull();
    await sleep(200);
    await takeHostEvents(session.page);
    await clickAt(800, 600);
    expect(clicksBelow()).toBe(1);
    await clickAt(200, 200);
    expect((await clicksOnPage()).at(-1)).toEqual([200, 200]);
    expect(clicksBelow()).toBe(1);
    await session.wayland.movePointer(900, 700);
    await waitFor('the pointer to leave the pet', async () => {
      const events = (await takeHostEvents(session.page)).map(([name]) => name);
      return events.includes('cursor-pet-leave');
    });
  });

  it.each([
    ['mode 2', { mode: 2 }, false],
    ['set_cursor_passthrough', { mode: 0 }, true],
  ])('%s passes every click to the native window', async (_name, mode, ignore) => {
    expect(await session.command('set_passthrough_mode', mode)).toBeNull();
    if (ignore) expect(await session.command('set_cursor_passthrough', { ignore: true })).toBeNull();
    await sleep(200);
    const before = clicksBelow();
    await clickAt(200, 200);
    await clickAt(1000, 900);
    expect(clicksBelow()).toBe(before + 2);
    if (ignore) expect(await session.command('set_cursor_passthrough', { ignore: false })).toBeNull();
  });

  it('typing in the native window is not seen: no input activity reaches the page', async () => {
    await session.command('set_passthrough_mode', { mode: 2 });
    await clickAt(1000, 900); // gives the native window the keyboard
    await takeHostEvents(session.page);
    await session.wayland.type('hello');
    await sleep(600);
    expect(native.events().filter((line) => line.startsWith('key'))).toEqual(
      expect.arrayContaining(['key h', 'key e', 'key l', 'key o']),
    );
    // Documented: a Wayland client is not told of other programs' keys.
    expect((await takeHostEvents(session.page)).filter(([name]) => name === 'input-activity')).toEqual([]);
  });

  it("the settings' monitor switch moves the surface to the second output", async () => {
    await session.command('set_passthrough_mode', { mode: 0 });
    const clicks = (await clicksOnPage()).length;
    expect(await session.command('set_pet_to_monitor', { index: 1 })).toBe(true);
    // The compositor maps the surface on the new output a moment later.
    await waitFor('the surface on the second output', async () => {
      await clickAt(1920 + 700, 500);
      return (await clicksOnPage()).length > clicks;
    });
    expect((await clicksOnPage()).at(-1)).toEqual([700, 500]);
    const before = clicksBelow();
    await clickAt(700, 500); // the first output now has only the native window
    expect(clicksBelow()).toBe(before + 1);
    expect(await session.command('set_pet_to_monitor', { index: 0 })).toBe(true);
  });

  it('the tray item toggles the surface', async () => {
    const registration = await waitFor('the tray item', () => watcher.registrations[0]);
    expect(await isVisible()).toBe(true);
    await watcher.call(registration.service, '/StatusNotifierItem', ITEM, 'Activate', 'ii', [10, 10]);
    await waitFor('the pet hidden', async () => (await isVisible()) === false);
    await watcher.call(registration.service, '/StatusNotifierItem', ITEM, 'Activate', 'ii', [10, 10]);
    await waitFor('the pet shown', async () => (await isVisible()) === true);
  });
});
