import { describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import { BUILT_PAGE, emitHostEvent, hostCalls, installFakeHost } from './harness';


describe('built page in a real browser', () => {
  const session = useBrowserOn(BUILT_PAGE);

  it('loads with a transparent page and installs the event entry point', async () => {
    const page = await session.browser.newPage();
    await installFakeHost(page);
    await page.goto(session.site.url);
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
