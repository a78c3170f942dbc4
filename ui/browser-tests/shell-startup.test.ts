// The shell's start-up jobs in Chromium against the reference project server.
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { BUILT_PAGE, installFakeHost, openBrowserOn, seedLocalStorage, type BrowserOnSite } from './harness';


let server: ServerProcess;
let opened: BrowserOnSite;
let page: Page;

beforeAll(async () => {
  server = await startServerProcess();
  opened = await openBrowserOn(BUILT_PAGE, server.origin);
}, 60_000);
afterAll(async () => {
  await opened?.close();
  await server?.stop();
});
afterEach(async () => {
  await page?.close();
  opened.site.apiRequests.length = 0;
});

async function openAt(localTime: string, login = 'wanghao') {
  const { userId: id, token } = await server.token(login);
  page = await opened.browser.newPage({ viewport: { width: 1920, height: 1080 } });
  await page.clock.setFixedTime(new Date(localTime));
  await installFakeHost(page, { 'secret:get': token, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, {
    'pet-api-url': `${opened.site.url}/api`,
    'pet-user': JSON.stringify({ state: { user: { id, name: 'x', levelKey: null, isActive: true } }, version: 0 }),
    'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
  });
  await page.goto(opened.site.url);
  await page.getByTestId('pet-hit-area').waitFor();
  return id;
}

const stored = (key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const utcDate = (localTime: string) => new Date(localTime).toISOString().slice(0, 10);

describe('start-up jobs against the reference server', () => {
  it('completes the saved user from the server, and at 10:00 offers the check-in once', async () => {
    const time = '2026-12-16T10:00:00';
    const id = await openAt(time);
    await expect.poll(async () => JSON.parse((await stored('pet-user'))!).state.user.levelKey).toBe('member');
    await expect.poll(() => page.getByTestId('panel').getAttribute('data-panel')).toBe('checkin');
    expect(await stored(`checkin-${utcDate(time)}`)).toBe('1');
    expect(opened.site.apiRequests).toEqual(expect.arrayContaining([`GET /api/users/${id}`, `GET /api/checkin/status?userId=${id}`]));
  });

  it('at 09:30 asks for the briefing once, with the mark set', async () => {
    const time = '2026-12-16T09:30:10';
    await openAt(time);
    await expect.poll(() => opened.site.apiRequests.filter((r) => r === 'GET /api/briefing/today').length).toBe(1);
    expect(await stored(`briefing-bubble-shown:${utcDate(time)}`)).toBe('1');
  });

  it('at 14:00 asks for neither', async () => {
    await openAt('2026-12-16T14:00:00');
    await page.waitForTimeout(1500);
    expect(opened.site.apiRequests.filter((r) => /checkin|briefing/.test(r))).toEqual([]);
    expect(await page.getByTestId('panel').count()).toBe(0);
  });
});
