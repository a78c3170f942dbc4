// One browser and one site per test file: started before the file's first
// test, ended after its last.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { openBrowserOn, type BrowserOnSite, type StaticSite } from './harness';

export interface BrowserSession {
  browser: Browser;
  site: StaticSite;
}

/** `folder` may be a function that makes the folder first, such as a build. */
export function useBrowserOn(folder: string | (() => Promise<string>), timeoutMs?: number): BrowserSession {
  const session = {} as BrowserSession;
  let opened: BrowserOnSite | undefined;
  beforeAll(async () => {
    opened = await openBrowserOn(typeof folder === 'string' ? folder : await folder());
    session.browser = opened.browser;
    session.site = opened.site;
  }, timeoutMs);
  afterAll(() => opened?.close());
  return session;
}
