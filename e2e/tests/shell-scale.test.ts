import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram, type Program } from '../harness/program';
import { sleep, type Started } from '../harness/processes';
import { signIn, startReferenceServer, startSecretService, waitForPage, type ReferenceServer } from '../harness/signed-in-pet';
import { attachDriver, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

// With GDK_SCALE=2 a CSS pixel is two screen pixels: the reported rectangle
// must be scaled so that a click on the drawn pet still reaches the page.
describe('window shell at GDK_SCALE=2', () => {
  let desktop: Desktop;
  let keyring: Started;
  let server: ReferenceServer;
  let program: Program;
  let page: PageDriver;
  screenshotOnFailure(() => desktop);

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, screen: '1920x1080' });
    keyring = startSecretService(desktop);
    server = await startReferenceServer();
    program = await startProgram(desktop, { GDK_SCALE: '2' });
    page = await attachDriver(program);
    await signIn(page, server);
    await page.execute(`window.__e2eClicks = 0; document.addEventListener('mousedown', () => window.__e2eClicks++, true);`);
  }, 90_000);
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await server?.stop();
    await keyring?.stop();
    await desktop?.stop();
  });

  it('a click on the drawn pet reaches the page after click-through starts', async () => {
    expect(await page.execute<number>('return window.devicePixelRatio;')).toBe(2);
    await sleep(2500);
    const box = await waitForPage(page, '[data-testid="pet-hit-area"]');
    await xdotool(desktop, 'mousemove', String(Math.round(2 * (box.x + box.width / 2))), String(Math.round(2 * (box.y + box.height / 2))));
    await sleep(300);
    await xdotool(desktop, 'click', '1');
    await sleep(300);
    expect(await page.execute<number>('return window.__e2eClicks;')).toBe(1);
  });
});
