// The window shell in Chromium: measured geometry against the reported
// click area, the opacity's reach, the theme switch and the press gestures.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import {
  BUILT_PAGE, emitHostEvent, hostCalls, installFakeHost, recordWebGLActivity, seedLocalStorage, setPageHidden, signedInStorage,
  SIGNED_IN_REPLIES, webglActivity,
} from './harness';
const VIEW = { width: 1920, height: 1080 };
const PET = { x: 1540, y: 390 };

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

const session = useBrowserOn(BUILT_PAGE);
let page: Page;

afterEach(async () => {
  await page?.close();
});

async function openShell(options: { storage?: Record<string, string>; scale?: number; noWebGL?: boolean; reducedMotion?: boolean } = {}) {
  page = await session.browser.newPage({ viewport: VIEW, deviceScaleFactor: options.scale ?? 1, reducedMotion: options.reducedMotion ? 'reduce' : 'no-preference' });
  await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, signedInStorage(PET, options.storage));
  await recordWebGLActivity(page);
  if (options.noWebGL) {
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
        return kind.startsWith('webgl') ? null : (original as (...a: unknown[]) => unknown).call(this, kind, ...rest);
      } as typeof original;
    });
  }
  await page.goto(session.site.url);
  await page.getByTestId('pet-hit-area').or(page.getByTestId('mini-bar')).first().waitFor();
}

async function lastReport(): Promise<Box> {
  const calls = (await hostCalls(page)).filter((c) => c.name === 'update_pet_bounds');
  expect(calls.length).toBeGreaterThan(0);
  return calls.at(-1)!.args as unknown as Box;
}

/** Every element that takes clicks, in CSS pixels. */
function clickableBoxes(): Promise<{ what: string; box: Box }[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('body *')]
      .filter((el) => {
        const style = getComputedStyle(el);
        const rect = el.getBoundingClientRect();
        return style.pointerEvents !== 'none' && style.visibility !== 'hidden' && rect.width > 0 && rect.height > 0 && el.id !== 'root';
      })
      .map((el) => {
        const r = el.getBoundingClientRect();
        return { what: `${el.tagName} ${el.className || el.textContent}`, box: { x: r.x, y: r.y, w: r.width, h: r.height } };
      }),
  );
}

async function expectClickablesInsideReport(ratio = 1) {
  const report = await lastReport();
  const outside = (await clickableBoxes()).filter(
    ({ box }) =>
      box.x * ratio < report.x - 0.5 ||
      box.y * ratio < report.y - 0.5 ||
      (box.x + box.w) * ratio > report.x + report.w + 0.5 ||
      (box.y + box.h) * ratio > report.y + report.h + 0.5,
  );
  expect(outside).toEqual([]);
}

const hover = () => page.getByTestId('pet-hit-area').hover();

describe('window shell', () => {
  it.each([
    ['small', { w: 100, h: 120 }, 160],
    ['medium', { w: 140, h: 170 }, 220],
    ['large', { w: 180, h: 220 }, 280],
  ])('the %s pet takes presses on its hit area, centred, its top at half the height minus 45 %%', async (size, hit, canvas) => {
    await openShell({ storage: { 'pet-size': size } });
    const box = (await page.getByTestId('pet-hit-area').boundingBox())!;
    expect(box).toEqual({ x: PET.x + (canvas - hit.w) / 2, y: PET.y + canvas / 2 - 0.45 * hit.h, width: hit.w, height: hit.h });
    expect(await lastReport()).toEqual({ x: PET.x, y: PET.y, w: canvas, h: canvas + 10 });
  });

  it('keeps all that takes clicks inside the report: mode bar, panel, menu; at device pixel ratio 1.5 too', async () => {
    await openShell({ scale: 1.5 });
    await hover();
    await expect.poll(async () => (await page.getByTestId('mode-bar').evaluate((el) => getComputedStyle(el).opacity))).toBe('1');
    await expectClickablesInsideReport(1.5);
    await page.getByTitle('任务面板').click();
    await page.getByTestId('panel').waitFor();
    await hover();
    await expectClickablesInsideReport(1.5);
    expect(await lastReport()).toEqual({ x: Math.round(1206 * 1.5), y: 280 * 1.5, w: 564 * 1.5, h: 450 * 1.5 });
    await page.getByTestId('pet-hit-area').click({ button: 'right', position: { x: 130, y: 160 } });
    await page.getByTestId('context-menu').waitFor();
    await expectClickablesInsideReport(1.5);
  });

  it('shifts a menu opened near the bottom-right into the window and reports it there', async () => {
    await openShell({ storage: { 'pet-position': JSON.stringify({ x: 1690, y: 850 }) } });
    const hit = (await page.getByTestId('pet-hit-area').boundingBox())!;
    await page.mouse.click(hit.x + hit.width - 2, hit.y + hit.height - 2, { button: 'right' });
    const menu = (await page.getByTestId('context-menu').boundingBox())!;
    expect(menu.x + menu.width).toBeLessThanOrEqual(VIEW.width);
    expect(menu.y + menu.height).toBeLessThanOrEqual(VIEW.height);
    await expectClickablesInsideReport();
  });

  it('applies the opacity to the pet column only, not to the panel', async () => {
    await openShell({ storage: { 'pet-opacity': '30' } });
    await emitHostEvent(page, 'tray-action', 'settings');
    await page.getByTestId('settings-panel').waitFor();
    const opacity = () =>
      page.evaluate(() => {
        const column = document.querySelector('[data-testid="pet-column"]')!;
        const panel = document.querySelector('[data-testid="panel"]')!;
        const chain = (el: Element | null) => {
          let value = 1;
          for (; el; el = el.parentElement) value *= Number(getComputedStyle(el).opacity);
          return value;
        };
        return { column: chain(column), panel: chain(panel) };
      });
    expect(await opacity()).toEqual({ column: 0.3, panel: 1 });
    await page.getByLabel('宠物透明度').fill('80');
    expect(await opacity()).toEqual({ column: 0.8, panel: 1 });
    expect(await page.evaluate(() => localStorage.getItem('pet-opacity'))).toBe('80');
  });

  it('switches the theme from the settings panel without a reload', async () => {
    await openShell();
    await page.evaluate(() => ((window as unknown as { __marker: number }).__marker = 1));
    await emitHostEvent(page, 'tray-action', 'settings');
    const panelBackground = () => page.getByTestId('panel').evaluate((el) => getComputedStyle(el).backgroundColor);
    const light = await panelBackground();
    await page.getByRole('button', { name: '深色' }).click();
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBe('dark');
    expect(await panelBackground()).not.toBe(light);
    expect(await page.evaluate(() => (window as unknown as { __marker?: number }).__marker)).toBe(1);
  });

  it('drags the pet with its click area and stores the place; a double click opens the task panel', async () => {
    await openShell();
    const hit = (await page.getByTestId('pet-hit-area').boundingBox())!;
    await page.mouse.move(hit.x + 50, hit.y + 50);
    await page.mouse.down();
    for (let step = 1; step <= 10; step++) await page.mouse.move(hit.x + 50 - step * 30, hit.y + 50 + step * 10);
    await page.mouse.up();
    await expect.poll(lastReport).toEqual({ x: PET.x - 300, y: PET.y + 100, w: 220, h: 230 });
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('pet-position')))!)).toEqual({ x: PET.x - 300, y: PET.y + 100 });
    await page.getByTestId('pet-hit-area').dblclick();
    await expect(page.getByTestId('panel').getAttribute('data-panel')).resolves.toBe('tasks');
    await page.keyboard.press('Escape');
    await expect(page.getByTestId('panel').count()).resolves.toBe(0);
  });

  it('shows the fallback when WebGL is missing, and it still takes clicks that reach the menu', async () => {
    await openShell({ noWebGL: true });
    await page.getByText('看板娘加载失败').waitFor();
    await page.getByTestId('pet-hit-area').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '迷你模式' }).click();
    await page.getByTestId('mini-bar').waitFor();
  });

  it('in mini expands the tab under the pointer, collapses 600 ms after, and a press brings the full pet', async () => {
    await openShell({ storage: { 'pet-state': JSON.stringify({ state: { mode: 'mini' }, version: 0 }) } });
    expect(await lastReport()).toEqual({ x: 1860, y: 450, w: 60, h: 100 });
    const names = (await hostCalls(page)).map((c) => c.name).filter((n) => n.startsWith('set_passthrough') || n === 'update_pet_bounds');
    expect(names).toEqual(['update_pet_bounds', 'set_passthrough_mode']);
    const bar = page.getByTestId('mini-bar');
    const tabWidth = () => page.locator('.mini-bar__tab').evaluate((el) => el.getBoundingClientRect().width);
    await bar.hover();
    await expect.poll(tabWidth).toBe(56);
    await page.mouse.move(500, 500);
    await page.waitForTimeout(300);
    expect(await tabWidth()).toBe(56);
    await expect.poll(tabWidth).toBe(14);
    await bar.focus();
    await page.keyboard.press('Enter');
    await page.getByTestId('pet-hit-area').waitFor();
  });

  it('never shows the web view menu outside text fields and keeps page text unselectable', async () => {
    await openShell();
    await emitHostEvent(page, 'tray-action', 'settings');
    const prevented = (selector: string) =>
      page.evaluate((sel) => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.querySelector(sel)!.dispatchEvent(event);
        return event.defaultPrevented;
      }, selector);
    expect(await prevented('[data-testid="settings-panel"] h4')).toBe(true);
    expect(await prevented('[data-testid="settings-panel"] input[type="text"]')).toBe(false);
    const select = (selector: string) => page.locator(selector).first().evaluate((el) => getComputedStyle(el).userSelect);
    expect(await select('[data-testid="settings-panel"] h4')).toBe('none');
    expect(await select('[data-testid="settings-panel"] input[type="text"]')).toBe('text');
  });

  it.each([
    ['the tray action mini', async () => emitHostEvent(page, 'tray-action', 'mini'), 'mini-bar'],
    ['sign-out from the menu', async () => {
      await page.getByTestId('pet-hit-area').click({ button: 'right' });
      await page.getByRole('menuitem', { name: '切换用户' }).click();
    }, 'sign-in'],
  ])('%s disposes the renderer: its context is lost and nothing draws', async (_name, act, shown) => {
    await openShell();
    await expect.poll(async () => (await webglActivity(page)).clears.length, { timeout: 15_000 }).toBeGreaterThan(2);
    await act();
    await page.getByTestId(shown).waitFor();
    const { contexts, clears } = await webglActivity(page);
    expect(contexts.every((c) => c.lost || !c.attached)).toBe(true);
    await page.waitForTimeout(500);
    expect((await webglActivity(page)).clears.length).toBe(clears.length);
  });

  it('signs out in order: passthrough off, token removed, then mode 0 for the sign-in screen', async () => {
    await openShell();
    await page.getByTestId('pet-hit-area').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '切换用户' }).click();
    await page.getByTestId('sign-in').waitFor();
    await expect
      .poll(async () => {
        const names = (await hostCalls(page)).map((c) => c.name);
        const from = names.indexOf('set_passthrough_active');
        return from < 0 ? [] : names.slice(from).filter((n) => ['set_passthrough_active', 'secret:remove', 'set_passthrough_mode'].includes(n));
      })
      .toEqual(['set_passthrough_active', 'secret:remove', 'set_passthrough_mode']);
    expect((await hostCalls(page)).filter((c) => c.name === 'set_passthrough_mode').at(-1)!.args).toEqual({ mode: 0 });
  });

  it('opens the task panel from the tray and keeps it open on a second tasks action; show closes it', async () => {
    await openShell();
    await emitHostEvent(page, 'tray-action', 'tasks');
    await emitHostEvent(page, 'tray-action', 'tasks');
    await expect(page.getByTestId('panel').getAttribute('data-panel')).resolves.toBe('tasks');
    await emitHostEvent(page, 'tray-action', 'show');
    await expect(page.getByTestId('panel').count()).resolves.toBe(0);
  });

  it.each([
    [false, 'steps through its colours'],
    [true, 'stays at full colour'],
  ])('with reduced motion %s the mini tab %s', async (reducedMotion) => {
    await openShell({ reducedMotion, storage: { 'pet-state': JSON.stringify({ state: { mode: 'mini' }, version: 0 }) } });
    const mix = () => page.locator('.mini-bar__tab').evaluate((el) => (el as HTMLElement).style.getPropertyValue('--breath-mix'));
    const seen = new Set<string>();
    // One calm cycle is 3.6 s in two steps of 1.8 s.
    for (let sample = 0; sample < 8; sample++) {
      seen.add(await mix());
      await page.waitForTimeout(400);
    }
    if (reducedMotion) expect([...seen]).toEqual(['100%']);
    else expect(seen.size).toBeGreaterThan(1);
  });

  it('stops the mini tab breathing while the page is hidden, and breathes again once shown', async () => {
    await openShell({ storage: { 'pet-state': JSON.stringify({ state: { mode: 'mini' }, version: 0 }) } });
    const mix = () => page.locator('.mini-bar__tab').evaluate((el) => (el as HTMLElement).style.getPropertyValue('--breath-mix'));
    await page.waitForFunction(() => (document.querySelector('.mini-bar__tab') as HTMLElement | null)?.style.getPropertyValue('--breath-mix'));
    await setPageHidden(page, true);
    await expect.poll(mix).toBe('');
    await page.waitForTimeout(2000);
    expect(await mix()).toBe('');
    await setPageHidden(page, false);
    await expect.poll(mix).not.toBe('');
  });
});
