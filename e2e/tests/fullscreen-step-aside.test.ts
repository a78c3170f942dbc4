import { beforeAll, describe, expect, it } from 'vitest';
import { artifactsDir } from '../harness/artifacts';
import { petDrawn, startOtherWindow, waitPetDrawn, type OtherWindow } from '../harness/other-window';
import { run, sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { windowFacts } from '../harness/x11';

// The signed-in pet on one 1920 by 1080 screen with a window manager and a
// compositor, and another program's window that goes full-screen over it.
describe('stepping aside for a full-screen window', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  let video: OtherWindow;

  const page = () => session.page;
  /**
   * The number of colours on screen where the pet stood, from a capture of the
   * root window (what the compositor shows): 1 when only the other window's
   * plain background is there. A WebDriver screenshot is no use here: with
   * nothing to draw, the engine never finishes one.
   */
  const coloursWhere = async (area: { x: number; y: number; width: number; height: number }, name: string) => {
    const path = `${artifactsDir}/${name}.png`;
    const crop = `${Math.round(area.width)}x${Math.round(area.height)}+${Math.round(area.x)}+${Math.round(area.y)}`;
    await run('import', ['-window', 'root', '-crop', crop, path], session.desktop.env);
    return Number(await run('convert', [path, '-format', '%k', 'info:'], session.desktop.env));
  };

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server);
    video = await startOtherWindow(session, 'video', '800x600+100+100');
  }, 90_000);

  it('draws nothing while the window is full-screen, and clicks reach that window', async () => {
    const pet = await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await video.setFullscreen(true);
    await waitPetDrawn(page(), false);
    expect(await coloursWhere(pet, 'fullscreen-covered')).toBe(1);
    const before = video.clicks();
    await session.xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
    await sleep(300);
    await session.xdotool('click', '1');
    await waitFor('the click on the other window', async () => (video.clicks() > before ? true : undefined));
  });

  it('comes back when the window leaves full screen, without taking the focus', async () => {
    await video.setFullscreen(false);
    await waitPetDrawn(page(), true);
    expect((await session.xdotool('getactivewindow')).trim()).toBe(video.id);
  });

  it('Ctrl+Shift+P calls the pet back over the full-screen window', async () => {
    await video.setFullscreen(true);
    await waitPetDrawn(page(), false);
    await session.xdotool('key', 'ctrl+shift+p');
    await waitPetDrawn(page(), true);
    expect((await windowFacts(session.desktop, await session.petWindowId())).mapped).toBe(true);
    await video.setFullscreen(false);
  });

  it('holds nothing back with the setting off', async () => {
    await page().execute(`localStorage.setItem('pet-fullscreen-hide', 'false'); location.reload();`);
    await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await video.setFullscreen(true);
    await sleep(1500);
    expect(await petDrawn(page())).toBe(true);
    await video.setFullscreen(false);
  });
});
