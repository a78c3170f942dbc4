import { beforeAll, describe, expect, it } from 'vitest';
import { pageClicks, recordPageClicks, startWindowBelow } from '../harness/click-witnesses';
import { centre } from '../harness/pointer';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';

// A person moves to a button and presses it at once, before the pointer poll
// has looked: the press must reach the page every time, also when the window
// had been letting clicks through because the pointer was away.
describe('a press right after the pointer arrives', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;
  let clicksBelow: () => number;

  beforeAll(async () => {
    startSecretService(session.spawn);
    clicksBelow = await startWindowBelow(session, '1920x1080+0+0');
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server);
    await session.builtin('event:emit', { event: 'tray-action', payload: 'tasks' });
    await waitForPage(page(), '[data-testid="panel"] .panel__body');
    await sleep(2500); // the shell lets clicks through beside the pet 2000 ms after it shows
    await recordPageClicks(page());
  }, 90_000);

  it('reaches the open panel each of twenty times', async () => {
    // Two points of the panel's body: a press on the pet would count as a click, and two as a double click.
    const body = await waitForPage(page(), '[data-testid="panel"] .panel__body');
    const targets = [centre(body), [Math.round(body.x + 20), Math.round(body.y + body.height - 20)]];
    const rounds = 20;
    for (let round = 0; round < rounds; round++) {
      // Far from the pet, long enough for the window to let clicks through there.
      await session.xdotool('mousemove', '200', '200');
      await sleep(700);
      const [x, y] = targets[round % 2];
      await session.xdotool('mousemove', String(x), String(y), 'mousedown', '1');
      await sleep(50);
      await session.xdotool('mouseup', '1');
    }
    await waitFor('every press counted', async () => (await pageClicks(page())) + clicksBelow() >= rounds || undefined, 10_000).catch(() => undefined);
    expect({ page: await pageClicks(page()), below: clicksBelow() }).toEqual({ page: rounds, below: 0 });
  });
});
