// Real input on elements of the pet page: the pointer is moved by xdotool to
// the element's centre and clicks there, as a person would. The pet window
// covers the screen from its top-left corner, so page and screen pixels agree.
import { sleep } from './processes';
import { waitForPage } from './signed-in-pet';
import type { PageDriver } from './webdriver';

export interface PageInputDeps {
  page(): PageDriver;
  xdotool(...args: string[]): Promise<string>;
}

export interface PageInput {
  /** Scrolls the first element matching `selector` into view and clicks its centre. */
  click(selector: string): Promise<void>;
  /** Clicks into a field, selects what it holds and types `text` over it. */
  typeInto(selector: string, text: string): Promise<void>;
  /**
   * Marks the first element matching `selector` whose text is `text` (trimmed) and answers a
   * selector for it, for elements that only their text tells apart.
   */
  byText(selector: string, text: string): Promise<string>;
}

let marks = 0;

export function pageInput({ page, xdotool }: PageInputDeps): PageInput {
  const click = async (selector: string) => {
    await waitForPage(page(), selector);
    await page().execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });`, selector);
    const box = await waitForPage(page(), selector);
    await xdotool('mousemove', String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + box.height / 2)));
    await sleep(200);
    await xdotool('click', '1');
    await sleep(300);
  };
  return {
    click,
    async typeInto(selector, text) {
      await click(selector);
      await xdotool('key', 'ctrl+a');
      await xdotool('type', '--delay', '60', text);
    },
    async byText(selector, text) {
      const mark = `m${++marks}`;
      await waitForPage(page(), selector);
      const found = await page().execute<boolean>(
        `const el = [...document.querySelectorAll(arguments[0])].find((candidate) => candidate.textContent.trim() === arguments[1]);
         if (el) el.dataset.e2e = arguments[2];
         return !!el;`,
        selector,
        text,
        mark,
      );
      if (!found) throw new Error(`no "${selector}" reads "${text}"`);
      return `[data-e2e="${mark}"]`;
    },
  };
}
