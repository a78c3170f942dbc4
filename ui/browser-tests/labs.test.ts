// The lab pages under the page's content policy: each is made from the one
// lab page, and its styles apply (an inline style would be refused).
import { describe, expect, it } from 'vitest';
import { openBrowserOn } from './harness';
import { buildHistoryLab } from './history-lab/build';
import { buildPetLab } from './pet-lab/build';
import { buildTasksLab } from './tasks-lab/build';
import { buildWorkLab } from './work-lab/build';

describe('lab pages', () => {
  it.each([
    ['pet lab', buildPetLab, 'body', 'backgroundColor', 'rgba(0, 0, 0, 0)'],
    ['work lab', buildWorkLab, '#root', 'width', '296px'],
    ['history lab', buildHistoryLab, '#root', 'height', '450px'],
    ['tasks lab', buildTasksLab, '#root', 'display', 'block'],
  ] as const)('%s loads with its styles and no refusal of the policy', async (title, build, selector, property, value) => {
    const opened = await openBrowserOn(await build());
    try {
      const page = await opened.browser.newPage();
      const refused: string[] = [];
      page.on('console', (message) => {
        if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
      });
      await page.goto(`${opened.site.url}/index.html`);
      await page.waitForLoadState('load');
      expect(await page.title()).toBe(title);
      expect(await page.locator(selector).evaluate((el, name) => getComputedStyle(el)[name as 'width'], property)).toBe(value);
      expect(refused).toEqual([]);
    } finally {
      await opened.close();
    }
  }, 240_000);
});
