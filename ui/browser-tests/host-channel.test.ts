import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fileURLToPath } from 'node:url';
import type { Browser } from 'playwright-core';
import { emitHostEvent, hostCalls, installFakeHost, launchBrowser, serveFolder, type StaticSite } from './harness';

const dist = fileURLToPath(new URL('../dist', import.meta.url));

describe('built page in a real browser', () => {
  let browser: Browser;
  let site: StaticSite;
  beforeAll(async () => {
    [browser, site] = await Promise.all([launchBrowser(), serveFolder(dist)]);
  });
  afterAll(async () => {
    await browser?.close();
    await site?.close();
  });

  it('loads with a transparent page and installs the event entry point', async () => {
    const page = await browser.newPage();
    await installFakeHost(page);
    await page.goto(site.url);
    const look = await page.evaluate(() => ({
      background: getComputedStyle(document.body).backgroundColor,
      hasRoot: document.getElementById('root') !== null,
      hasDispatch: typeof window.__plumwickHost?.dispatch === 'function',
    }));
    expect(look).toEqual({ background: 'rgba(0, 0, 0, 0)', hasRoot: true, hasDispatch: true });
    await emitHostEvent(page, 'tray-action', 'show');
    expect(Array.isArray(await hostCalls(page))).toBe(true);
  });
});
