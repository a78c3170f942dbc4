import { beforeAll, describe, expect, it } from 'vitest';
import { sleep } from '../harness/processes';
import { useSession } from '../harness/session';
import type { NativeWindow } from '../harness/wayland-desktop';

// The program kept on XWayland (GDK_BACKEND=x11), as on a Wayland desktop
// without a layer shell, over a native window that fills the output. What
// the compositor does with clicks beside the pet is measured, not chosen:
// these tests record it so that a change shows.
describe('through XWayland on a Wayland compositor', () => {
  const session = useSession({ desktop: { wayland: {} }, program: false });
  let native: NativeWindow;

  const clicksBelow = () => native.events().filter((line) => line.startsWith('click')).length;
  const clicksOnPage = () => session.page.execute<number[][]>('return window.__e2eClicks;');
  const clickAt = async (x: number, y: number) => {
    await session.wayland.click(x, y);
    await sleep(300);
  };

  beforeAll(async () => {
    native = await session.wayland.startNativeWindow();
    await session.startProgram({ env: { GDK_BACKEND: 'x11' } });
    await session.petWindowId();
    await session.page.executeAsync(`
      window.__e2eClicks = [];
      document.addEventListener('mousedown', (e) => window.__e2eClicks.push([e.clientX, e.clientY]), true);
      return true;`);
  });

  it('says that clicks beside the pet may not reach other windows', () => {
    expect(session.program.process.stderr()).toContain('this compositor has no layer shell');
  });

  it('following the pet, a click on it reaches the page although the pointer was never seen there', async () => {
    // The pointer rests over the native window, where X clients cannot see it.
    await session.wayland.movePointer(1500, 900);
    expect(await session.command('update_pet_bounds', { x: 100, y: 100, w: 200, h: 200 })).toBeNull();
    expect(await session.command('set_passthrough_mode', { mode: 1 })).toBeNull();
    await sleep(800); // past the leave delay: the window now ignores input except over the pet
    await clickAt(200, 200);
    expect(await clicksOnPage()).toEqual([[200, 200]]);
  });

  it('measured: a click beside the pet over the native window is swallowed', async () => {
    await session.wayland.movePointer(1500, 900);
    await sleep(800);
    const before = clicksBelow();
    const onPage = (await clicksOnPage()).length;
    await clickAt(1500, 900);
    // Lost: neither the native window nor the page hears it (sway 1.7, XWayland 22).
    expect(clicksBelow()).toBe(before);
    expect((await clicksOnPage()).length).toBe(onPage);
  });

  it('mode 2 passes nothing to the native window either', async () => {
    expect(await session.command('set_passthrough_mode', { mode: 2 })).toBeNull();
    await sleep(300);
    const before = clicksBelow();
    await clickAt(1500, 900);
    expect(clicksBelow()).toBe(before);
  });
});
