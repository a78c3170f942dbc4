// What end-to-end tests ask of the pet page through WebDriver: make vu speak
// and ask as the program's own parts do, and read what the bubbles show. The
// page exposes its stores as `window.__plumwickPet` only under WebDriver.
import type { PageDriver } from './webdriver';

export function pushNotice(page: PageDriver, text: string, type: 'info' | 'warn' | 'success' = 'info'): Promise<void> {
  return page.execute('window.__plumwickPet.notices.getState().push(arguments[0], arguments[1]);', text, type);
}

export function sendThoughtCloud(page: PageDriver, kind: 'answering' | 'idle'): Promise<void> {
  return page.execute('window.__plumwickPet.sendThoughtCloud(arguments[0]);', kind);
}

export interface BubbleFacts {
  speech: string | null;
  /** The id of the notice the queue holds on show. */
  current: string | null;
  confirm: string | null;
  cloud: string | null;
  visibility: string;
}

export function bubbleFacts(page: PageDriver): Promise<BubbleFacts> {
  return page.execute(`
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    return {
      speech: text('.speech-bubble__typed'),
      current: window.__plumwickPet.notices.getState().current?.id ?? null,
      confirm: text('.confirm-bubble'),
      cloud: text('.thought-cloud'),
      visibility: document.visibilityState,
    };`);
}

/** Waits until the page has its stores, which the page exposes once its scripts ran. */
export async function waitForPetPage(page: PageDriver): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (!(await page.execute<boolean>('return !!window.__plumwickPet;'))) {
    if (Date.now() > deadline) throw new Error('the pet page never exposed its stores (is navigator.webdriver set?)');
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}
