import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { bubbleFacts, pushNotice, waitForPetPage } from '../harness/pet-page';
import { startProgram, type Program } from '../harness/program';
import { sleep, waitFor } from '../harness/processes';
import { pitches, startSoundServer, type SoundServer } from '../harness/sound';
import { attachDriver, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

describe('vu speaks over its head in the real program', () => {
  let desktop: Desktop;
  let sound: SoundServer;
  let program: Program;
  let page: PageDriver;
  screenshotOnFailure(() => desktop);

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1280x800' });
    sound = await startSoundServer(desktop);
    program = await startProgram(desktop, { PULSE_SERVER: sound.env.PULSE_SERVER });
    page = await attachDriver(program);
    await waitForPetPage(page);
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await sound?.stop();
    await desktop?.stop();
  });

  it('plays a success notice as 800, 1000 and 1200 Hz, with no press in the page before', async () => {
    const recording = await sound.record(2, () => pushNotice(page, '任务完成！', 'success'));
    const heard = pitches(recording).filter((p) => p.seconds >= 0.03);
    expect(heard.map((p) => Math.round(p.hz / 50) * 50)).toEqual([800, 1000, 1200]);
    expect(heard[2].at - heard[0].at).toBeCloseTo(0.24, 1);
  });

  it('types a notice with Chinese and emoji, shows it whole, and takes it away after 8 s', async () => {
    await waitFor('the bubble from before to go', async () => (await bubbleFacts(page)).current === null);
    const text = '早上好 👨‍👩‍👧 今天有 3 个任务 🇨🇳';
    await pushNotice(page, text);
    await sleep(300);
    const early = await bubbleFacts(page);
    expect(early.speech!.length).toBeGreaterThan(0);
    expect(early.speech!.length).toBeLessThan(text.length);
    expect(text.startsWith(early.speech!)).toBe(true);
    await sleep(2500);
    expect((await bubbleFacts(page)).speech).toBe(text);
    await sleep(6000);
    expect((await bubbleFacts(page)).speech).toBeNull();
  });

  it('holds a notice untimed while the window is hidden, and gives it its whole time once shown', async () => {
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitFor('the page to be hidden', async () => (await bubbleFacts(page)).visibility === 'hidden');
    await pushNotice(page, '窗口藏起来时来的通知');
    await sleep(9000);
    const hidden = await bubbleFacts(page);
    expect(hidden.current).not.toBeNull();
    expect(hidden.speech).toBeNull();
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitFor('the page to be visible', async () => (await bubbleFacts(page)).visibility === 'visible');
    await sleep(200);
    const shown = await bubbleFacts(page);
    expect(shown.current).toBe(hidden.current);
    expect(shown.speech!.length).toBeLessThan('窗口藏起来时来的通知'.length);
  });
});
