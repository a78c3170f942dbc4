import { beforeAll, describe, expect, it } from 'vitest';
import { pageClicks, recordPageClicks, startWindowBelow } from '../harness/click-witnesses';
import { exitWithin, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { killWebProcess, reattachPage } from '../harness/web-process';

// The page's web process dies while the pet shows: the window must not go on
// taking clicks it can no longer answer, and the pet must come back.
describe('an ended web process', () => {
  const session = useSession({ desktop: { windowManager: true }, server: {}, program: false });
  let clicksBelow: () => number;

  const clickAt = async ({ x, y }: { x: number; y: number }) => {
    await session.xdotool('mousemove', String(x), String(y));
    await session.xdotool('click', '1');
  };
  const petCentre = async () => {
    const pet = await waitForPage(session.page, '[data-testid="pet-hit-area"]', 60_000);
    return { x: Math.round(pet.x + pet.width / 2), y: Math.round(pet.y + pet.height / 2) };
  };
  const signedInAgain = () =>
    waitFor(
      'the pet back, signed in',
      () => session.page.execute<boolean>(`return !!document.querySelector('[data-testid="pet-hit-area"]');`).catch(() => false),
      60_000,
    );

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
    await signIn(session.page, session.server);
    clicksBelow = await startWindowBelow(session, '1920x1080+0+0');
  }, 120_000);

  it('lets a click on the window under the pet through at once, then brings the pet back signed in', async () => {
    const centre = await petCentre();
    await recordPageClicks(session.page);
    await clickAt(centre);
    await waitFor('the pet taking the click', async () => (await pageClicks(session.page)) > 0 || undefined);
    expect(clicksBelow()).toBe(0);

    const killedAt = Date.now();
    await killWebProcess(session.program.pid);
    // Clicking at the pet again and again, as a user would who finds it frozen.
    await waitFor('a click through the dead pet', async () => {
      await clickAt(centre);
      return clicksBelow() > 0 || undefined;
    }, 10_000);
    const clickThroughMs = Date.now() - killedAt;
    await reattachPage(session);
    await signedInAgain();
    console.log(`web process ended: clicks pass after ${clickThroughMs} ms, pet back after ${Date.now() - killedAt} ms`);

    // The new page takes the clicks over the pet again.
    await recordPageClicks(session.page);
    await waitFor('the pet taking clicks again', async () => {
      await clickAt(await petCentre());
      return (await pageClicks(session.page)) > 0 || undefined;
    }, 30_000);
  }, 180_000);

  it('ends the program with an error at the third end within five minutes', async () => {
    await session.startProgram();
    const first = await killWebProcess(session.program.pid);
    const second = await killWebProcess(session.program.pid, first);
    await killWebProcess(session.program.pid, second);
    const exit = await exitWithin(session.program.exited, 30_000);
    const errors = session.program.process.stderr();
    expect({ exit, errors }).toEqual({ exit: { code: 1, signal: null }, errors: expect.stringContaining('web process ended 3 times within 5 minutes') });
  }, 120_000);
});
