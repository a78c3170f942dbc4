// The pet by keyboard alone in Chromium: keys on the focused pet, in its
// menu and in a panel, and what each leaves behind: the focused element, the
// open menu or panel, the pet's place and what was reported to the host.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { SCREENSHOTS, useBrowserOn } from './browser-session';
import { BUILT_PAGE, hostCalls, installFakeHost, seedLocalStorage, signedInStorage, SIGNED_IN_REPLIES } from './harness';

const PET = { x: 900, y: 300 };
const session = useBrowserOn(BUILT_PAGE);
let page: Page;

afterEach(async () => {
  await page?.close();
});

async function focusedPet(storage: Record<string, string> = {}, at = PET): Promise<void> {
  page = await session.browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, signedInStorage(at, storage));
  await page.goto(session.site.url);
  await page.getByTestId('pet-hit-area').waitFor();
  // Tab from the page itself, as a keyboard user arrives.
  await page.keyboard.press('Tab');
}

interface Outcome {
  focused: string;
  menu: boolean;
  panel: string | null;
  position: { x: number; y: number };
  reported: { x: number; y: number } | null;
}

async function outcome(): Promise<Outcome> {
  const seen = await page.evaluate(() => {
    const active = document.activeElement as HTMLElement | null;
    return {
      focused: active ? (active.getAttribute('aria-label') ?? active.getAttribute('title') ?? active.textContent ?? active.tagName).trim() : '',
      menu: document.querySelector('[role="menu"]') !== null,
      panel: document.querySelector('[data-testid="panel"]')?.getAttribute('data-panel') ?? null,
      position: JSON.parse(localStorage.getItem('pet-position') ?? 'null'),
    };
  });
  const report = (await hostCalls(page)).filter((call) => call.name === 'update_pet_bounds').at(-1);
  return { ...seen, reported: report ? { x: report.args.x as number, y: report.args.y as number } : null };
}

const PET_NAME = '桌面宠物 vu';
const moved = (dx: number, dy: number) => ({ x: PET.x + dx, y: PET.y + dy });

describe('the pet by keyboard', () => {
  it('is a focusable button that names itself, its menu and its keys', async () => {
    await focusedPet();
    await page.screenshot({ path: `${SCREENSHOTS}keyboard-pet-focus.png`, clip: { x: 800, y: 250, width: 420, height: 320 } });
    const pet = page.getByRole('button', { name: PET_NAME });
    expect(await pet.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await pet.getAttribute('aria-haspopup')).toBe('menu');
    expect(await pet.getAttribute('aria-keyshortcuts')).toContain('Shift+F10');
  });

  it.each([
    ['Enter opens the remembered panel', ['Enter'], { focused: PET_NAME, menu: false, panel: 'tasks' }],
    ['Space does as Enter', [' '], { focused: PET_NAME, menu: false, panel: 'tasks' }],
    ['Enter twice closes it again', ['Enter', 'Enter'], { focused: PET_NAME, menu: false, panel: null }],
    ['Shift+F10 opens the menu on its first item', ['Shift+F10'], { focused: '任务面板', menu: true, panel: null }],
    ['the menu key does as Shift+F10', ['ContextMenu'], { focused: '任务面板', menu: true, panel: null }],
    ['arrows go down the menu', ['Shift+F10', 'ArrowDown', 'ArrowDown'], { focused: '今日简报', menu: true, panel: null }],
    ['up from the first item wraps to the last', ['Shift+F10', 'ArrowUp'], { focused: '切换用户', menu: true, panel: null }],
    ['down from End wraps to the first', ['Shift+F10', 'End', 'ArrowDown'], { focused: '任务面板', menu: true, panel: null }],
    ['Home goes back to the first', ['Shift+F10', 'End', 'Home'], { focused: '任务面板', menu: true, panel: null }],
    ['Enter on an item acts and closes the menu', ['Shift+F10', 'ArrowDown', 'Enter'], { menu: false, panel: 'chat' }],
    ['Escape closes the menu and refocuses the pet', ['Shift+F10', 'ArrowDown', 'Escape'], { focused: PET_NAME, menu: false, panel: null }],
    ['Escape closes a panel and refocuses the pet', ['Enter', 'Tab', 'Tab', 'Escape'], { focused: PET_NAME, menu: false, panel: null }],
  ] as const)('%s', async (_name, keys, expected) => {
    await focusedPet();
    for (const key of keys) await page.keyboard.press(key);
    expect(await outcome()).toMatchObject(expected);
    if (keys.join() === 'Shift+F10,ArrowDown,ArrowDown') await page.screenshot({ path: `${SCREENSHOTS}keyboard-menu.png`, clip: { x: 800, y: 250, width: 520, height: 420 } });
  });

  it.each([
    ['right of the pet', PET],
    ['left of the pet near the right edge', { x: 1400, y: 300 }],
    ['left of the pet and shifted up near the bottom-right corner', { x: 1400, y: 760 }],
  ])('opens the menu by key %s, covering neither the hit area nor the mode bar, inside the report', async (_name, at) => {
    await focusedPet({}, at);
    await page.keyboard.press('Shift+F10');
    await page.getByTestId('context-menu').waitFor();
    const boxes = () =>
      page.evaluate(() => {
        const rect = (testId: string) => {
          const r = document.querySelector(`[data-testid="${testId}"]`)!.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        return { menu: rect('context-menu'), hit: rect('pet-hit-area'), bar: rect('mode-bar') };
      });
    type Edges = Awaited<ReturnType<typeof boxes>>['menu'];
    const overlap = (a: Edges, b: Edges) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const { menu, hit, bar } = await boxes();
    expect({ hit: overlap(menu, hit), bar: overlap(menu, bar) }).toEqual({ hit: false, bar: false });
    expect(menu.right).toBeLessThanOrEqual(1600);
    expect(menu.bottom).toBeLessThanOrEqual(1000);
    await expect
      .poll(async () => {
        const report = (await hostCalls(page)).filter((call) => call.name === 'update_pet_bounds').at(-1)!.args as Record<string, number>;
        return report.x <= menu.left && report.y <= menu.top && report.x + report.w >= menu.right && report.y + report.h >= menu.bottom;
      })
      .toBe(true);
  });

  it.each([
    ['ArrowRight', {}, moved(10, 0)],
    ['ArrowUp', {}, moved(0, -10)],
    ['Shift+ArrowLeft', {}, moved(-50, 0)],
    ['Shift+ArrowDown', {}, moved(0, 50)],
    ['ArrowRight', { 'pet-position-lock': 'true' }, PET],
  ] as const)('%s with %j leaves the pet at %j, stored and reported as a drag is', async (key, storage, place) => {
    await focusedPet(storage);
    await page.keyboard.press(key);
    await expect.poll(outcome).toMatchObject({ focused: PET_NAME, position: place, reported: place });
  });

  it('shows the mode bar while focus is in the pet block and tabs on to it', async () => {
    await focusedPet();
    const bar = page.getByTestId('mode-bar');
    await expect.poll(() => bar.evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    await page.keyboard.press('Tab');
    expect((await outcome()).focused).toBe('迷你模式');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => bar.evaluate((el) => getComputedStyle(el).visibility)).toBe('hidden');
  });

  it('keeps the focus where the user left it when a notice or a question arrives', async () => {
    await focusedPet();
    await page.keyboard.press('Tab');
    await page.evaluate(() => {
      const pet = (window as unknown as { __plumwickPet: Record<string, { getState(): Record<string, (...args: unknown[]) => void> }> }).__plumwickPet;
      pet.notices.getState().push('新任务分配', 'warn');
      pet.confirm.getState().show({ id: 'q', text: '现在开工吗？', pendingAction: { id: 'p', toolName: 'update_task_status', args: {}, humanReadable: '开工' } });
    });
    await page.locator('.confirm-bubble').waitFor();
    await page.locator('.speech-bubble').waitFor();
    expect((await outcome()).focused).toBe('迷你模式');
  });
});
