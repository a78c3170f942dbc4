// Real input on elements of the pet page: the pointer is moved by xdotool to
// the element's centre and clicks there, as a person would. The pet window
// covers the screen from its top-left corner, so page and screen pixels agree.
import { sleep, waitFor } from './processes';
import { waitForPage } from './signed-in-pet';
import type { PageDriver } from './webdriver';

export interface PageInputDeps {
  page(): PageDriver;
  xdotool(...args: string[]): Promise<string>;
}

export interface PageInput {
  /** Scrolls the first element matching `selector` to the middle of its scrolling boxes and clicks its centre. */
  click(selector: string): Promise<void>;
  /**
   * Clicks into a field, empties it and types `text`, again while the field reads otherwise:
   * xdotool types characters beyond the keyboard map by remapping a key for each, and now and
   * then one is lost.
   */
  typeInto(selector: string, text: string): Promise<void>;
  /**
   * Marks the first element matching `selector` whose text is `text` (trimmed) and answers a
   * selector for it, for elements that only their text tells apart.
   */
  byText(selector: string, text: string): Promise<string>;
}

let marks = 0;

/**
 * What a field's value reads once `typed` is in it. A number field reads a
 * number it cannot parse yet ("2." on the way to "2.5") as the number so far,
 * so a key that adds such a character leaves the value as it was.
 */
function fieldReading(typed: string, numberField: boolean): string {
  if (!numberField || /^-?\d+(\.\d+)?$/.test(typed)) return typed;
  const number = parseFloat(typed);
  return Number.isNaN(number) ? '' : String(number);
}

/** The element's rectangle once it has stopped moving: a panel slides in, a list scrolls smoothly. */
async function settledBox(page: PageDriver, selector: string) {
  let last = await waitForPage(page, selector);
  for (let tries = 0; tries < 30; tries++) {
    await sleep(100);
    const box = await waitForPage(page, selector);
    if (box.x === last.x && box.y === last.y && box.width === last.width && box.height === last.height) return box;
    last = box;
  }
  return last;
}

export function pageInput({ page, xdotool }: PageInputDeps): PageInput {
  const click = async (selector: string) => {
    await waitForPage(page(), selector);
    // Only the boxes that scroll it, the innermost first (a list inside a panel's body):
    // scrolling the document would move the whole pet in its window.
    await page().execute(
      `const el = document.querySelector(arguments[0]);
       for (let box = el.parentElement; box && box !== document.body; box = box.parentElement) {
         if (!/auto|scroll/.test(getComputedStyle(box).overflowY) || box.scrollHeight <= box.clientHeight) continue;
         const inner = el.getBoundingClientRect();
         const outer = box.getBoundingClientRect();
         box.scrollTop += inner.top + inner.height / 2 - (outer.top + outer.height / 2);
       }`,
      selector,
    );
    const box = await settledBox(page(), selector);
    await xdotool('mousemove', String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + box.height / 2)));
    await sleep(200);
    await xdotool('click', '1');
    await sleep(300);
  };
  return {
    click,
    async typeInto(selector, text) {
      const value = () => page().execute<string>(`return document.querySelector(arguments[0]).value;`, selector);
      for (let attempt = 1; ; attempt++) {
        await click(selector);
        await xdotool('key', 'ctrl+a');
        await xdotool('key', 'BackSpace');
        // One character at a time, each seen in the field before the next: under load a remapped key
        // now and then arrives late or not at all, and a late one must not land after its successor.
        const numberField = await page().execute<boolean>(`return document.querySelector(arguments[0]).type === 'number';`, selector);
        const chars = [...text];
        for (let end = 1; end <= chars.length; end++) {
          const want = fieldReading(chars.slice(0, end).join(''), numberField);
          for (let tries = 1; tries <= 3; tries++) {
            await xdotool('type', '--delay', '60', chars[end - 1]);
            const landed = await waitFor(`"${chars[end - 1]}" typed`, async () => (await value()) === want, 1_500).catch(() => false);
            if (landed) break;
          }
        }
        const typed = await value();
        if (typed === text) return;
        if (attempt === 3) throw new Error(`"${selector}" reads "${typed}" after typing "${text}"`);
      }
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
