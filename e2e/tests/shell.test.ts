import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram, type Program } from '../harness/program';
import { sleep, start, waitFor, type Started } from '../harness/processes';
import { signIn, startReferenceServer, startSecretService, waitForPage, type ReferenceServer } from '../harness/signed-in-pet';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { petWindowId, windowFacts, xdotool } from '../harness/x11';

// The signed-in pet on a 1920 by 1080 desktop with a window manager and a
// compositor; a window of another program lies below the whole screen and
// tells which clicks reach it.
describe('window shell on the real program', () => {
  let desktop: Desktop;
  let server: ReferenceServer;
  let keyring: Started;
  let program: Program;
  let page: PageDriver;
  let below: Started;
  let windowId: string;
  screenshotOnFailure(() => desktop);

  const clicksBelow = () => below.stdout().split('\n').filter((line) => line.startsWith('ButtonPress')).length;
  const pageClicks = () => page.execute<number>('return window.__e2eClicks ?? -1;');
  const recordPageClicks = () =>
    page.execute(`window.__e2eClicks = 0; document.addEventListener('mousedown', () => window.__e2eClicks++, true);`);
  const centre = (box: { x: number; y: number; width: number; height: number }) =>
    [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)] as const;
  const moveTo = async (x: number, y: number) => {
    await xdotool(desktop, 'mousemove', String(x), String(y));
    await sleep(200);
  };
  const clickAt = async (x: number, y: number, button = '1') => {
    await moveTo(x, y);
    await xdotool(desktop, 'click', button);
    await sleep(300);
  };
  const clickElement = async (selector: string) => {
    const [x, y] = centre(await waitForPage(page, selector));
    await clickAt(x, y);
  };
  const emitTray = (payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));
  const openPanel = () => page.execute<string | null>(`return document.querySelector('[data-testid="panel"]')?.dataset.panel ?? null;`);

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
    keyring = startSecretService(desktop);
    server = await startReferenceServer();
    below = start('xev', ['-geometry', '1920x1080+0+0', '-name', 'below', '-event', 'button'], { env: desktop.env });
    await waitFor('the window below', () => xdotool(desktop, 'search', '--onlyvisible', '--name', '^below$').catch(() => ''));
    program = await startProgram(desktop);
    page = await attachDriver(program);
    windowId = await petWindowId(desktop, program.pid);
    await signIn(page, server);
    await recordPageClicks();
  }, 90_000);
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await below?.stop();
    await keyring?.stop();
    await server?.stop();
    await desktop?.stop();
  });

  it('2 s after the full pet shows, a click beside it reaches the window below and one on it reaches the page', async () => {
    await sleep(2500);
    await clickAt(800, 500);
    expect(clicksBelow()).toBe(1);
    expect(await pageClicks()).toBe(0);
    await clickAt(...centre(await waitForPage(page, '[data-testid="pet-hit-area"]')));
    expect(await pageClicks()).toBe(1);
    expect(clicksBelow()).toBe(1);
  });

  it('a drag moves the pet and its click area', async () => {
    const [x, y] = centre(await waitForPage(page, '[data-testid="pet-hit-area"]'));
    await moveTo(x, y);
    await xdotool(desktop, 'mousedown', '1');
    for (let step = 1; step <= 10; step++) await xdotool(desktop, 'mousemove', String(x - step * 30), String(y + step * 10));
    await xdotool(desktop, 'mouseup', '1');
    await sleep(500);
    const moved = await waitForPage(page, '[data-testid="pet-hit-area"]');
    expect(centre(moved)).toEqual([x - 300, y + 100]);
    const before = clicksBelow();
    await sleep(2300); // past the pending single click and its line
    await clickAt(x, y);
    expect(clicksBelow()).toBe(before + 1);
    const clicks = await pageClicks();
    await clickAt(x - 300, y + 100);
    expect(await pageClicks()).toBe(clicks + 1);
  });

  it('a double click opens the task panel, which takes clicks; its bar closes it', async () => {
    await sleep(400);
    const [x, y] = centre(await waitForPage(page, '[data-testid="pet-hit-area"]'));
    await moveTo(x, y);
    await xdotool(desktop, 'click', '--repeat', '2', '--delay', '120', '1');
    await waitFor('the task panel', async () => (await openPanel()) === 'tasks');
    const clicks = await pageClicks();
    const below0 = clicksBelow();
    await clickElement('[data-testid="panel"] .panel__body');
    expect(await pageClicks()).toBe(clicks + 1);
    expect(clicksBelow()).toBe(below0);
    await clickElement('[data-testid="panel"] .panel__bar');
    await waitFor('no panel', async () => (await openPanel()) === null || undefined);
  });

  it('the tray action tasks opens the task panel', async () => {
    await emitTray('tasks');
    await waitFor('the task panel', async () => (await openPanel()) === 'tasks');
    await emitTray('show');
    await waitFor('no panel', async () => (await openPanel()) === null || undefined);
  });

  it('the start-at-login switch writes and removes the autostart entry', async () => {
    const entry = join(desktop.env.XDG_CONFIG_HOME!, 'autostart', 'com.corvale.plumwick-pet.desktop');
    await emitTray('settings');
    const switchSelector = '[aria-label="开机自启"]';
    await waitFor('the switch read from the host', () =>
      page.execute<boolean>(`return document.querySelector(arguments[0])?.getAttribute('aria-checked') === 'false';`, switchSelector),
    );
    await clickElement(switchSelector);
    await waitFor('the autostart entry', () => existsSync(entry));
    await clickElement(switchSelector);
    await waitFor('no autostart entry', () => !existsSync(entry));
  });

  it('"重置宠物位置" reloads with the pet at its default place', async () => {
    await page.execute(`[...document.querySelectorAll('button')].find((b) => b.textContent === '重置宠物位置').dataset.e2e = 'reset';`);
    await clickElement('[data-e2e="reset"]');
    await waitFor('the pet at its default place', async () => {
      const box = await waitForPage(page, '[data-testid="pet-hit-area"]');
      return box.x === 1540 + 40 || undefined;
    });
    await recordPageClicks();
  });

  it('in mini, hovering expands the tab and a click brings the full pet', async () => {
    await clickAt(...centre(await waitForPage(page, '[data-testid="pet-hit-area"]')), '3');
    await page.execute(`[...document.querySelectorAll('[role="menuitem"]')].find((b) => b.textContent === '迷你模式').dataset.e2e = 'mini';`);
    await clickElement('[data-e2e="mini"]');
    const bar = await waitForPage(page, '[data-testid="mini-bar"]');
    const tabWidth = () => page.execute<number>(`return document.querySelector('.mini-bar__tab').getBoundingClientRect().width;`);
    expect(await tabWidth()).toBe(14);
    await moveTo(1915, Math.round(bar.y + bar.height / 2));
    await waitFor('the expanded tab', async () => (await tabWidth()) === 56 || undefined);
    await xdotool(desktop, 'click', '1');
    await waitForPage(page, '[data-testid="pet-hit-area"]');
  });

  it('"隐藏宠物" unmaps the window', async () => {
    await sleep(300);
    await clickAt(...centre(await waitForPage(page, '[data-testid="pet-hit-area"]')), '3');
    await page.execute(`[...document.querySelectorAll('[role="menuitem"]')].find((b) => b.textContent === '隐藏宠物').dataset.e2e = 'hide';`);
    await clickElement('[data-e2e="hide"]');
    await waitFor('the unmapped window', async () => !(await windowFacts(desktop, windowId)).mapped || undefined);
  });
});
