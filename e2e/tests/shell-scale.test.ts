import { beforeAll, describe, expect, it } from 'vitest';
import { sleep } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';

// With GDK_SCALE=2 a CSS pixel is two screen pixels: the reported rectangle
// must be scaled so that a click on the drawn pet still reaches the page.
describe('window shell at GDK_SCALE=2', () => {
  const session = useSession({ desktop: { windowManager: true, screen: '1920x1080' }, server: {}, program: false });

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram({ env: { GDK_SCALE: '2' } });
    await signIn(session.page, session.server);
    await session.page.execute(`window.__e2eClicks = 0; document.addEventListener('mousedown', () => window.__e2eClicks++, true);`);
  }, 90_000);

  it('a click on the drawn pet reaches the page after click-through starts', async () => {
    expect(await session.page.execute<number>('return window.devicePixelRatio;')).toBe(2);
    await sleep(2500);
    const box = await waitForPage(session.page, '[data-testid="pet-hit-area"]');
    await session.xdotool('mousemove', String(Math.round(2 * (box.x + box.width / 2))), String(Math.round(2 * (box.y + box.height / 2))));
    await sleep(300);
    await session.xdotool('click', '1');
    await sleep(300);
    expect(await session.page.execute<number>('return window.__e2eClicks;')).toBe(1);
  });
});
