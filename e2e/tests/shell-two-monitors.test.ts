import { beforeAll, describe, expect, it } from 'vitest';
import { pageClicks as countPageClicks, recordPageClicks as startCountingPageClicks, startWindowBelow } from '../harness/click-witnesses';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { windowFacts } from '../harness/x11';

// The signed-in pet on Xorg with two monitors side by side: 1920 by 1080 at
// (0, 0) and 2560 by 1440 at (1920, 0). A window of another program lies below
// both and tells which clicks reach it.
describe('the pet moved to a second monitor', () => {
  const session = useSession({
    desktop: {
      monitors: [
        { width: 1920, height: 1080, x: 0, y: 0 },
        { width: 2560, height: 1440, x: 1920, y: 0 },
      ],
    },
    server: {},
    program: false,
  });
  let clicksBelow: () => number;

  const page = () => session.page;
  const pageClicks = () => countPageClicks(page());
  const recordPageClicks = () => startCountingPageClicks(page());
  /**
   * Clicks at a point of the page, given in CSS pixels of a window at `origin` (scale 1), `settleMs`
   * after the pointer got there (the window keeps taking input for 400 ms after the pointer left the pet).
   */
  const clickPage = async (origin: { x: number; y: number }, point: { x: number; y: number }, settleMs = 200) => {
    await session.xdotool('mousemove', String(Math.round(origin.x + point.x)), String(Math.round(origin.y + point.y)));
    await sleep(settleMs);
    await session.xdotool('click', '1');
    await sleep(300);
  };
  const centreOf = (box: { x: number; y: number; width: number; height: number }) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
  const windowOnSecondMonitor = async () => {
    const id = await session.petWindowId();
    return waitFor('the pet window over the second monitor', async () => {
      const facts = await windowFacts(session.desktop, id);
      return facts.x === 1920 && facts.y === 0 && facts.width === 2560 && facts.height === 1440 ? facts : undefined;
    });
  };
  /** 2 s after the full pet shows, a click on it reaches the page and a click beside it the window below. */
  const petTakesClicksThere = async (origin: { x: number; y: number }) => {
    await recordPageClicks();
    await sleep(2500);
    const pet = await waitForPage(page(), '[data-testid="pet-hit-area"]');
    const before = clicksBelow();
    await clickPage(origin, { x: pet.x - 300, y: pet.y }, 600);
    expect(clicksBelow()).toBe(before + 1);
    expect(await pageClicks()).toBe(0);
    await clickPage(origin, centreOf(pet));
    expect(await pageClicks()).toBe(1);
    expect(clicksBelow()).toBe(before + 1);
  };

  beforeAll(async () => {
    startSecretService(session.spawn);
    clicksBelow = await startWindowBelow(session, '4480x1440+0+0');
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server);
  }, 90_000);

  it('the settings switch moves the window there and reloads; the pet there takes clicks', async () => {
    await session.builtin('event:emit', { event: 'tray-action', payload: 'settings' });
    await waitForPage(page(), '[data-testid="settings-screens"] button[aria-pressed="false"]');
    await page().execute(`window.__e2eBeforeSwitch = true;
      document.querySelector('[data-testid="settings-screens"] button[aria-pressed="false"]').scrollIntoView({ block: 'center' });`);
    const second = await waitForPage(page(), '[data-testid="settings-screens"] button[aria-pressed="false"]');
    await clickPage({ x: 0, y: 0 }, centreOf(second));
    await windowOnSecondMonitor();
    await waitFor('the page reloaded', () => page().execute<boolean>('return window.__e2eBeforeSwitch === undefined;').catch(() => false));
    await petTakesClicksThere({ x: 1920, y: 0 });
  });

  it('after a restart the pet is restored there and takes clicks', async () => {
    await session.startProgram();
    await waitForPage(page(), '[data-testid="pet-hit-area"]');
    await windowOnSecondMonitor();
    await petTakesClicksThere({ x: 1920, y: 0 });
  });
});
