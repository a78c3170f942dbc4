import { beforeAll, describe, expect, it } from 'vitest';
import { petDrawn, startOtherWindow, waitPetDrawn, type OtherWindow } from '../harness/other-window';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { windowFacts } from '../harness/x11';

// The signed-in pet on the first of two monitors (Xorg, openbox): 1920 by
// 1080 at (0, 0) and 2560 by 1440 at (1920, 0), with another program's window
// on each.
describe('stepping aside on two monitors', () => {
  const session = useSession({
    desktop: {
      monitors: [
        { width: 1920, height: 1080, x: 0, y: 0 },
        { width: 2560, height: 1440, x: 1920, y: 0 },
      ],
      windowManager: true,
    },
    server: {},
    program: false,
  });
  let here: OtherWindow;
  let there: OtherWindow;

  const page = () => session.page;
  const covered = async () => (await session.command<{ isCovered: boolean }>('get_fullscreen_state')).isCovered;
  // Nothing to wait for when nothing should change: long enough for a change to have reached the page.
  const settle = () => sleep(2000);
  const fillsSecondMonitor = (window: OtherWindow) =>
    waitFor('the window full-screen on the second monitor', async () => {
      const facts = await windowFacts(session.desktop, window.id);
      return facts.x === 1920 && facts.y === 0 && facts.width === 2560 && facts.height === 1440 ? true : undefined;
    });

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server);
    await waitForPage(page(), '[data-testid="pet-hit-area"]');
    here = await startOtherWindow(session, 'here', '800x600+100+100');
    there = await startOtherWindow(session, 'there', '800x600+2200+200');
  }, 90_000);

  it('a window made full-screen on the other monitor changes nothing', async () => {
    await there.setFullscreen(true);
    await fillsSecondMonitor(there);
    await settle();
    expect(await petDrawn(page())).toBe(true);
    expect(await covered()).toBe(false);
  });

  it('focus moved to the other monitor keeps the pet held back', async () => {
    // A plain window there: the pet stays away because of the one here, not because the active one is full-screen.
    await there.setFullscreen(false);
    await here.activate();
    await here.setFullscreen(true);
    await waitPetDrawn(page(), false);

    await there.activate();
    await settle();
    expect((await session.xdotool('getactivewindow')).trim()).toBe(there.id);
    expect(await petDrawn(page())).toBe(false);
    expect(await covered()).toBe(true);

    await here.setFullscreen(false);
    await waitPetDrawn(page(), true);
  });
});
