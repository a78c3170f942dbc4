// The chat field in Chromium: real key presses for Enter and Shift+Enter, a
// composing Enter as an input method sends it, the field's growth to its
// mode's height, and scrolling to the newest message.
import { mkdir, rm } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { buildChatLab } from './chat-lab/build';
import { openBrowserOn, type BrowserOnSite } from './harness';

const SHOTS = new URL('../../build/screenshots/', import.meta.url).pathname;

const lab = <T>(page: Page, expression: string) =>
  page.evaluate(`(async () => { const lab = window.chatLab; return ${expression}; })()`) as Promise<T>;

describe('chat field in a real browser', () => {
  let opened: BrowserOnSite;
  let labDir: string;
  let page: Page;

  beforeAll(async () => {
    labDir = await buildChatLab();
    opened = await openBrowserOn(labDir);
    await mkdir(SHOTS, { recursive: true });
  }, 90_000);
  afterAll(async () => {
    await opened?.close();
    if (labDir) await rm(labDir, { recursive: true, force: true });
  });
  beforeEach(async () => {
    page = await opened.browser.newPage({ viewport: { width: 360, height: 480 } });
    await page.goto(opened.site.url);
    await page.locator('textarea').waitFor();
  });

  const field = () => page.locator('textarea');
  const height = () => field().evaluate((element) => element.getBoundingClientRect().height);

  it('sends on Enter, breaks the line on Shift+Enter, and never sends the Enter that ends a composition', async () => {
    await field().focus();
    await page.keyboard.type('第一行');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('第二行');
    for (const init of ['{ isComposing: true }', '{}']) {
      await field().evaluate(
        (element, code) => {
          const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true, ...JSON.parse(code) });
          if (!event.isComposing) Object.defineProperty(event, 'keyCode', { value: 229 });
          element.dispatchEvent(event);
        },
        init.replace(/(\w+):/, '"$1":'),
      );
    }
    expect(await lab(page, 'lab.sent')).toEqual([]);
    await page.keyboard.press('Enter');
    expect(await lab(page, 'lab.sent')).toEqual(['第一行\n第二行']);
    expect(await page.locator('.chat-message--thinking').textContent()).toBe('vu思考中...');
  });

  it('grows to 80 px compact and 220 px expanded, and returns to its natural height after a send', async () => {
    const natural = await height();
    await field().focus();
    for (let i = 0; i < 12; i++) await page.keyboard.press('Shift+Enter');
    expect(await height()).toBe(80);
    await page.getByRole('button', { name: '展开' }).click();
    expect(await height()).toBe(220);
    await page.getByRole('button', { name: '收起' }).click();
    await field().focus();
    await page.keyboard.type('问');
    await page.keyboard.press('Enter');
    expect(await height()).toBe(natural);
  });

  it('scrolls to the newest message when an answer arrives, and leaves screenshots light and dark', async () => {
    await field().focus();
    for (let i = 0; i < 4; i++) {
      await page.keyboard.type(`问题 ${i}`);
      await page.keyboard.press('Enter');
      await lab(page, `lab.answer({ reply: '第一行\\n第二行\\n第三行 ${i}', pendingActions: [{ toolName: 't', args: {}, humanReadable: '把「登录页」设为进行中' }] })`);
    }
    const list = page.locator('.chat__messages');
    await expect
      .poll(() => list.evaluate((element) => element.scrollHeight - element.scrollTop - element.clientHeight), { timeout: 3000 })
      .toBeLessThan(2);
    for (const theme of ['light', 'dark']) {
      await lab(page, `lab.setTheme('${theme}')`);
      await page.locator('#panel').screenshot({ path: `${SHOTS}chat-${theme}.png` });
    }
  });

  it.each(['briefing', 'checkin'])('leaves screenshots of the %s panel light and dark', async (panel) => {
    await page.goto(`${opened.site.url}/#${panel}`);
    await page.reload();
    await page.locator(panel === 'briefing' ? '.briefing-card' : '.checkin').first().waitFor();
    for (const theme of ['light', 'dark']) {
      await lab(page, `lab.setTheme('${theme}')`);
      await page.locator('#panel').screenshot({ path: `${SHOTS}${panel}-${theme}.png` });
    }
  });
});
