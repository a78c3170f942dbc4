import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram, type Program } from '../harness/program';
import { sleep } from '../harness/processes';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { petWindowId, xdotool } from '../harness/x11';

describe('input activity', () => {
  let desktop: Desktop;
  let program: Program;
  let page: PageDriver;
  screenshotOnFailure(() => desktop);

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true });
    program = await startProgram(desktop);
    page = await attachDriver(program);
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await desktop?.stop();
  });

  it('reports nothing before any key or button was pressed', async () => {
    expect(await page.executeAsync(hostCall('command', 'get_input_activity'))).toEqual({
      isTyping: false,
      isClicking: false,
      idleSeconds: 0,
    });
  });

  it('sends one event when a held letter goes down and one when it comes up', async () => {
    await petWindowId(desktop, program.pid);
    await recordHostEvents(page, ['input-activity', 'cursor-pet-enter', 'cursor-pet-leave']);
    await takeHostEvents(page);
    await xdotool(desktop, 'keydown', 'a');
    await sleep(3000);
    await xdotool(desktop, 'keyup', 'a');
    await sleep(500);
    const activity = (await takeHostEvents(page)).filter(([name]) => name === 'input-activity').map(([, payload]) => payload);
    expect(activity).toEqual([
      { isTyping: true, isClicking: false, idleSeconds: 0 },
      { isTyping: false, isClicking: false, idleSeconds: expect.any(Number) },
    ]);
    expect((activity[1] as { idleSeconds: number }).idleSeconds).toBeLessThanOrEqual(1);
  });

  it('ignores Caps Lock, arrows, function and logo keys and pointer movement', async () => {
    await takeHostEvents(page);
    for (const key of ['Caps_Lock', 'Left', 'F5', 'Super_L']) {
      await xdotool(desktop, 'keydown', key);
      await sleep(300);
      await xdotool(desktop, 'keyup', key);
    }
    await xdotool(desktop, 'key', 'Caps_Lock'); // back off
    await xdotool(desktop, 'mousemove', '400', '300');
    await xdotool(desktop, 'mousemove', '500', '320');
    await sleep(300);
    expect(await takeHostEvents(page)).toEqual([]);
  });
});
