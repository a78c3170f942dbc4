import { beforeAll, describe, expect, it } from 'vitest';
import { exitWithin, run, sleep, waitFor } from '../harness/processes';
import { programPath } from '../harness/program';
import { useSession } from '../harness/session';
import { attachDriver, hostCall } from '../harness/webdriver';

describe('the global shortcut Ctrl+Shift+P', () => {
  const session = useSession({ desktop: { windowManager: true }, program: { page: false } });
  const { mapped, waitMapped, xdotool } = session;
  const lockOn = async (name: 'Caps Lock' | 'Num Lock') =>
    new RegExp(`${name}:\\s+on`).test(await run('xset', ['q'], session.desktop.env));
  const setLock = async (name: 'Caps Lock' | 'Num Lock', on: boolean) => {
    if ((await lockOn(name)) !== on) await xdotool('key', name === 'Caps Lock' ? 'Caps_Lock' : 'Num_Lock');
    await waitFor(`${name} ${on ? 'on' : 'off'}`, async () => (await lockOn(name)) === on);
  };

  beforeAll(() => waitMapped(true));

  it('hides the pet, then shows it again with the focus', async () => {
    await xdotool('key', 'ctrl+shift+p');
    await waitMapped(false);
    await xdotool('key', 'ctrl+shift+p');
    await waitMapped(true);
    await waitFor('the pet window to take the focus', async () =>
      (await xdotool('getactivewindow').catch(() => '')).trim() === (await session.petWindowId()),
    );
  });

  it.each([
    ['Num Lock', ['Num Lock']],
    ['Caps Lock', ['Caps Lock']],
    ['Num Lock and Caps Lock', ['Num Lock', 'Caps Lock']],
  ] as const)('works with %s on', async (_, locks) => {
    try {
      for (const lock of locks) await setLock(lock, true);
      await xdotool('key', 'ctrl+shift+p');
      await waitMapped(false);
      await xdotool('key', 'ctrl+shift+p');
      await waitMapped(true);
    } finally {
      for (const lock of locks) await setLock(lock, false);
    }
  });

  it.each(['ctrl+p', 'ctrl+shift+alt+p', 'shift+p', 'p'])('ignores %s', async (keys) => {
    await xdotool('key', keys);
    await sleep(500);
    expect(await mapped()).toBe(true);
  });

  it('toggles once while the keys are held down', async () => {
    await run('xset', ['r', 'on', 'r', 'rate', '200', '30'], session.desktop.env);
    await xdotool('keydown', 'ctrl+shift+p');
    await sleep(1500);
    await xdotool('keyup', 'p');
    await xdotool('keyup', 'ctrl+shift');
    await sleep(500);
    expect(await mapped()).toBe(false);
    await xdotool('key', 'ctrl+shift+p');
    await waitMapped(true);
  });

  it('cannot be registered by the page', async () => {
    const page = await attachDriver(session.program);
    try {
      await expect(
        page.executeAsync(hostCall('builtin', 'global_shortcut:register', { shortcut: 'Ctrl+Shift+P' })),
      ).rejects.toThrow(/not allowed/);
    } finally {
      await page.close();
    }
  });

  it('keeps a second copy from starting while the first goes on', async () => {
    const second = session.spawn(programPath, []);
    const exit = await exitWithin(second.exited, 30_000);
    expect(exit).toMatchObject({ code: expect.any(Number) });
    expect((exit as { code: number }).code).not.toBe(0);
    expect(second.stderr()).toMatch(/Plumwick Pet: fatal: .*Ctrl\+Shift\+P/);

    await xdotool('key', 'ctrl+shift+p');
    await waitMapped(false);
    await xdotool('key', 'ctrl+shift+p');
    await waitMapped(true);
  });
});

// The shortcut is bound to the key where a US keyboard has P, so a layout
// without a Latin p still starts, and the same key toggles the pet.
describe.each([
  ['ru', 'Cyrillic_ze'],
  ['gr', 'Greek_pi'],
])('the global shortcut with only the %s layout', (layout, keyOfP) => {
  const session = useSession({ desktop: { windowManager: true }, program: false });
  const { waitMapped, xdotool } = session;

  beforeAll(async () => {
    await run('setxkbmap', [layout], session.desktop.env);
    await session.startProgram({ page: false });
    await waitMapped(true);
  });

  it('starts and toggles the pet with the same physical key', async () => {
    await xdotool('key', `ctrl+shift+${keyOfP}`);
    await waitMapped(false);
    await xdotool('key', `ctrl+shift+${keyOfP}`);
    await waitMapped(true);
  });
});
