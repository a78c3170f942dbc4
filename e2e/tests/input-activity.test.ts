import { describe, expect, it } from 'vitest';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { sleep } from '../harness/processes';
import { useSession } from '../harness/session';

describe('input activity', () => {
  const session = useSession({ desktop: { windowManager: true } });

  it('reports nothing before any key or button was pressed', async () => {
    expect(await session.command('get_input_activity')).toEqual({
      isTyping: false,
      isClicking: false,
      idleSeconds: 0,
    });
  });

  it('sends one event when a held letter goes down and one when it comes up', async () => {
    await session.petWindowId();
    await recordHostEvents(session.page, ['input-activity', 'cursor-pet-enter', 'cursor-pet-leave']);
    await takeHostEvents(session.page);
    await session.xdotool('keydown', 'a');
    await sleep(3000);
    await session.xdotool('keyup', 'a');
    await sleep(500);
    const activity = (await takeHostEvents(session.page)).filter(([name]) => name === 'input-activity').map(([, payload]) => payload);
    expect(activity).toEqual([
      { isTyping: true, isClicking: false, idleSeconds: 0 },
      { isTyping: false, isClicking: false, idleSeconds: expect.any(Number) },
    ]);
    expect((activity[1] as { idleSeconds: number }).idleSeconds).toBeLessThanOrEqual(1);
  });

  it('ignores Caps Lock, arrows, function and logo keys and pointer movement', async () => {
    await takeHostEvents(session.page);
    for (const key of ['Caps_Lock', 'Left', 'F5', 'Super_L']) {
      await session.xdotool('keydown', key);
      await sleep(300);
      await session.xdotool('keyup', key);
    }
    await session.xdotool('key', 'Caps_Lock'); // back off
    await session.xdotool('mousemove', '400', '300');
    await session.xdotool('mousemove', '500', '320');
    await sleep(300);
    expect(await takeHostEvents(session.page)).toEqual([]);
  });
});
