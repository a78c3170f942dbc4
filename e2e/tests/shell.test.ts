import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { pageClicks as countPageClicks, recordPageClicks as startCountingPageClicks, startWindowBelow } from '../harness/click-witnesses';
import { centre, pointer } from '../harness/pointer';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { screenBrightness } from '../harness/x11';

// The signed-in pet on a 1920 by 1080 desktop with a window manager and a
// compositor; a window of another program lies below the whole screen and
// tells which clicks reach it. That window is black (reverse video), so what
// the pet window shows over it stands out in a capture of the screen.
describe('window shell on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  let clicksBelow: () => number;

  const page = () => session.page;
  const pageClicks = () => countPageClicks(page());
  const recordPageClicks = () => startCountingPageClicks(page());
  const { moveTo, clickAt } = pointer(session.xdotool);
  const clickElement = async (selector: string) => {
    await waitForPage(page(), selector);
    await page().execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });`, selector);
    await clickAt(...centre(await waitForPage(page(), selector)));
  };
  const markByText = (selector: string, text: string, mark: string) =>
    page().execute(`[...document.querySelectorAll(arguments[0])].find((el) => el.textContent === arguments[1]).dataset.e2e = arguments[2];`, selector, text, mark);
  const emitTray = (payload: string) => session.builtin('event:emit', { event: 'tray-action', payload });
  const openPanel = () => page().execute<string | null>(`return document.querySelector('[data-testid="panel"]')?.dataset.panel ?? null;`);
  const hitArea = () => waitForPage(page(), '[data-testid="pet-hit-area"]');

  beforeAll(async () => {
    startSecretService(session.spawn);
    clicksBelow = await startWindowBelow(session, '1920x1080+0+0', ['-rv']);
    await session.startProgram();
    await session.petWindowId();
    await signIn(page(), session.server);
    await recordPageClicks();
  }, 90_000);

  it('2 s after the full pet shows, a click beside it reaches the window below and one on it reaches the page', async () => {
    await sleep(2500);
    await clickAt(800, 500);
    expect(clicksBelow()).toBe(1);
    expect(await pageClicks()).toBe(0);
    await clickAt(...centre(await hitArea()));
    expect(await pageClicks()).toBe(1);
    expect(clicksBelow()).toBe(1);
  });

  it('a drag moves the pet and its click area', async () => {
    const [x, y] = centre(await hitArea());
    await moveTo(x, y);
    await session.xdotool('mousedown', '1');
    for (let step = 1; step <= 10; step++) await session.xdotool('mousemove', String(x - step * 30), String(y + step * 10));
    await session.xdotool('mouseup', '1');
    await sleep(500);
    expect(centre(await hitArea())).toEqual([x - 300, y + 100]);
    const before = clicksBelow();
    await sleep(2300); // past the pending single click and its line
    await moveTo(x, y);
    await sleep(600); // the window keeps taking input for 400 ms after the pointer left the rectangle
    await clickAt(x, y);
    expect(clicksBelow()).toBe(before + 1);
    const clicks = await pageClicks();
    await clickAt(x - 300, y + 100);
    expect(await pageClicks()).toBe(clicks + 1);
  });

  it('a double click opens the task panel, which takes clicks; its bar closes it', async () => {
    await sleep(400);
    await moveTo(...centre(await hitArea()));
    await session.xdotool('click', '--repeat', '2', '--delay', '120', '1');
    await waitFor('the task panel', async () => (await openPanel()) === 'tasks');
    const clicks = await pageClicks();
    const before = clicksBelow();
    await clickElement('[data-testid="panel"] .panel__body');
    expect(await pageClicks()).toBe(clicks + 1);
    expect(clicksBelow()).toBe(before);
    await clickElement('[data-testid="panel"] .panel__bar');
    await waitFor('no panel', async () => (await openPanel()) === null || undefined);
  });

  it('the tray action tasks opens the task panel', async () => {
    await emitTray('tasks');
    await waitFor('the task panel', async () => (await openPanel()) === 'tasks');
    await emitTray('show');
    await waitFor('no panel', async () => (await openPanel()) === null || undefined);
  });

  it('a closed panel leaves the screen below it black again', async () => {
    await emitTray('tasks');
    const panel = await waitForPage(page(), '[data-testid="panel"]');
    await sleep(800);
    expect(await screenBrightness(session.desktop, panel)).toBeGreaterThan(0.5);
    await emitTray('show');
    await waitFor('no panel', async () => (await openPanel()) === null || undefined);
    await waitFor('the panel gone from the screen', async () => (await screenBrightness(session.desktop, panel)) < 0.02 || undefined, 10_000);
  });

  it('the start-at-login switch writes and removes the autostart entry', async () => {
    const entry = join(session.desktop.env.XDG_CONFIG_HOME!, 'autostart', 'com.corvale.plumwick-pet.desktop');
    await emitTray('settings');
    const switchSelector = '[aria-label="开机自启"]';
    await waitFor('the switch read from the host', () =>
      page().execute<boolean>(`return document.querySelector(arguments[0])?.getAttribute('aria-checked') === 'false';`, switchSelector),
    );
    await clickElement(switchSelector);
    await waitFor('the autostart entry', () => existsSync(entry));
    await clickElement(switchSelector);
    await waitFor('no autostart entry', () => !existsSync(entry));
  });

  it('"重置宠物位置" reloads with the pet at its default place', async () => {
    await markByText('button', '重置宠物位置', 'reset');
    await clickElement('[data-e2e="reset"]');
    await waitFor('the pet at its default place', async () => (await hitArea()).x === 1540 + 40 || undefined);
    await recordPageClicks();
  });

  it('in mini, hovering expands the tab and a click brings the full pet', async () => {
    await clickAt(...centre(await hitArea()), '3');
    await markByText('[role="menuitem"]', '迷你模式', 'mini');
    await clickElement('[data-e2e="mini"]');
    const bar = await waitForPage(page(), '[data-testid="mini-bar"]');
    const tabWidth = () => page().execute<number>(`return document.querySelector('.mini-bar__tab').getBoundingClientRect().width;`);
    expect(await tabWidth()).toBe(14);
    await moveTo(1915, Math.round(bar.y + bar.height / 2));
    await waitFor('the expanded tab', async () => (await tabWidth()) === 56 || undefined);
    await session.xdotool('click', '1');
    await hitArea();
  });

  it('"隐藏宠物" unmaps the window', async () => {
    await sleep(300);
    await clickAt(...centre(await hitArea()), '3');
    await markByText('[role="menuitem"]', '隐藏宠物', 'hide');
    await clickElement('[data-e2e="hide"]');
    await session.waitMapped(false);
  });
});
