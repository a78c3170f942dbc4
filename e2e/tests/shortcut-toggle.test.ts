import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { run, sleep, start, waitFor } from '../harness/processes';
import { programPath, startProgram, type Program } from '../harness/program';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { petWindowId, windowFacts, xdotool } from '../harness/x11';

describe('the global shortcut Ctrl+Shift+P', () => {
  let desktop: Desktop;
  let program: Program;
  let petId: string;
  screenshotOnFailure(() => desktop);

  const mapped = async () => (await windowFacts(desktop, petId)).mapped;
  const waitMapped = (want: boolean) =>
    waitFor(`the pet window ${want ? 'mapped' : 'unmapped'}`, async () => (await mapped()) === want, 5_000);
  const lockOn = async (name: 'Caps Lock' | 'Num Lock') =>
    new RegExp(`${name}:\\s+on`).test(await run('xset', ['q'], desktop.env));
  const setLock = async (name: 'Caps Lock' | 'Num Lock', on: boolean) => {
    if ((await lockOn(name)) !== on) await xdotool(desktop, 'key', name === 'Caps Lock' ? 'Caps_Lock' : 'Num_Lock');
    await waitFor(`${name} ${on ? 'on' : 'off'}`, async () => (await lockOn(name)) === on);
  };

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true });
    program = await startProgram(desktop);
    petId = await petWindowId(desktop, program.pid);
    await waitMapped(true);
  });
  afterAll(async () => {
    await program?.stop();
    await desktop?.stop();
  });

  it('hides the pet, then shows it again with the focus', async () => {
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitMapped(false);
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitMapped(true);
    await waitFor('the pet window to take the focus', async () =>
      (await xdotool(desktop, 'getactivewindow').catch(() => '')).trim() === petId,
    );
  });

  it.each([
    ['Num Lock', ['Num Lock']],
    ['Caps Lock', ['Caps Lock']],
    ['Num Lock and Caps Lock', ['Num Lock', 'Caps Lock']],
  ] as const)('works with %s on', async (_, locks) => {
    try {
      for (const lock of locks) await setLock(lock, true);
      await xdotool(desktop, 'key', 'ctrl+shift+p');
      await waitMapped(false);
      await xdotool(desktop, 'key', 'ctrl+shift+p');
      await waitMapped(true);
    } finally {
      for (const lock of locks) await setLock(lock, false);
    }
  });

  it.each(['ctrl+p', 'ctrl+shift+alt+p', 'shift+p', 'p'])('ignores %s', async (keys) => {
    await xdotool(desktop, 'key', keys);
    await sleep(500);
    expect(await mapped()).toBe(true);
  });

  it('toggles once while the keys are held down', async () => {
    await run('xset', ['r', 'on', 'r', 'rate', '200', '30'], desktop.env);
    await xdotool(desktop, 'keydown', 'ctrl+shift+p');
    await sleep(1500);
    await xdotool(desktop, 'keyup', 'p');
    await xdotool(desktop, 'keyup', 'ctrl+shift');
    await sleep(500);
    expect(await mapped()).toBe(false);
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitMapped(true);
  });

  it('cannot be registered by the page', async () => {
    const page: PageDriver = await attachDriver(program);
    try {
      await expect(
        page.executeAsync(hostCall('builtin', 'global_shortcut:register', { shortcut: 'Ctrl+Shift+P' })),
      ).rejects.toThrow(/not allowed/);
    } finally {
      await page.close();
    }
  });

  it('keeps a second copy from starting while the first goes on', async () => {
    const second = start(programPath, [], { env: desktop.env });
    const exit = await Promise.race([second.exited, sleep(30_000).then(() => 'still running')]);
    expect(exit).toMatchObject({ code: expect.any(Number) });
    expect((exit as { code: number }).code).not.toBe(0);
    expect(second.stderr()).toMatch(/Plumwick Pet: fatal: .*Ctrl\+Shift\+P/);

    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitMapped(false);
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitMapped(true);
  });
});
