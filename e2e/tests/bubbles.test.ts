import { beforeAll, describe, expect, it } from 'vitest';
import { bubbleFacts, pushNotice, waitForPetPage } from '../harness/pet-page';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService } from '../harness/signed-in-pet';
import { pitches, startSoundServer, type SoundServer } from '../harness/sound';

describe('vu speaks over its head in the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1280x800' }, server: {}, program: false });
  let sound: SoundServer;
  const facts = () => bubbleFacts(session.page);

  beforeAll(async () => {
    sound = await startSoundServer(session.desktop);
    session.onTeardown(() => sound.stop());
    startSecretService(session.spawn);
    await session.startProgram({ env: { PULSE_SERVER: sound.env.PULSE_SERVER } });
    await waitForPetPage(session.page);
    // The bubbles show over the full pet, which only a signed-in user sees.
    await signIn(session.page, session.server);
    await waitForPetPage(session.page);
    // Sign-in brings the first poll's notices (a greeting at some hours): let them come, then clear them.
    await sleep(3000);
    await session.page.execute('window.__plumwickPet.notices.getState().clear();');
  }, 90_000);

  it('plays a success notice as 800, 1000 and 1200 Hz, with no press in the page before', async () => {
    // Long enough for a busy machine: the page makes its audio output on this first tone.
    const recording = await sound.record(4, () => pushNotice(session.page, '任务完成！', 'success'));
    const heard = pitches(recording).filter((p) => p.seconds >= 0.03);
    // A window dropped inside a tone reads off pitch and is averaged in, so each tone is within 5 %.
    expect(heard).toHaveLength(3);
    [800, 1000, 1200].forEach((hz, i) => expect(Math.abs(heard[i].hz - hz) / hz).toBeLessThan(0.05));
    expect(heard[2].at - heard[0].at).toBeCloseTo(0.24, 1);
  });

  it('types a notice with Chinese and emoji, shows it whole, and takes it away after 8 s', async () => {
    await waitFor('the bubble from before to go', async () => (await facts()).current === null);
    const text = '早上好 👨‍👩‍👧 今天有 3 个任务 🇨🇳';
    await pushNotice(session.page, text);
    await sleep(300);
    const early = await facts();
    expect(early.speech!.length).toBeGreaterThan(0);
    expect(early.speech!.length).toBeLessThan(text.length);
    expect(text.startsWith(early.speech!)).toBe(true);
    await sleep(2500);
    expect((await facts()).speech).toBe(text);
    await sleep(6000);
    expect((await facts()).speech).toBeNull();
  });

  it('holds a notice untimed while the window is hidden, and gives it its whole time once shown', async () => {
    const text = '窗口藏起来时来的通知';
    await session.xdotool('key', 'ctrl+shift+p');
    await waitFor('the page to be hidden', async () => (await facts()).visibility === 'hidden');
    await pushNotice(session.page, text);
    await sleep(9000);
    const hidden = await facts();
    expect(hidden.current).not.toBeNull();
    expect(hidden.speech).toBeNull();
    await session.xdotool('key', 'ctrl+shift+p');
    await waitFor('the page to be visible', async () => (await facts()).visibility === 'visible');
    await sleep(200);
    const shown = await facts();
    expect(shown.current).toBe(hidden.current);
    expect(shown.speech!.length).toBeLessThan(text.length);
  });
});
