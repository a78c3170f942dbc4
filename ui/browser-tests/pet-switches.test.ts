import { rm } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import { installFakeHost, liveResources, recordLiveResources } from './harness';
import { buildPetLab } from './pet-lab/build';

let labDir: string | undefined;
let page: Page;

const session = useBrowserOn(async () => (labDir = await buildPetLab()), 60_000);
afterAll(async () => {
  await page?.close();
  if (labDir) await rm(labDir, { recursive: true, force: true });
});

/** Longer than the typing hold, a mix and a one-shot's hand-back: the pet is back in its idle loop. */
const SETTLE_MS = 1500;

/**
 * Feeds host input events, one per display frame, until `count` more
 * animation switches have reached the skeleton: typing, a click, no activity
 * and so on; then reports no activity and lets the pet settle.
 */
async function switchAnimations(count: number): Promise<void> {
  // Script text, so that no transpiler helper ends up in the page.
  await page.evaluate(`(async () => {
    const lab = window.petLab;
    const events = [
      { isTyping: true, isClicking: false, idleSeconds: 0 },
      { isTyping: false, isClicking: true, idleSeconds: 0 },
      { isTyping: false, isClicking: false, idleSeconds: 0 },
    ];
    const target = lab.switches + ${count};
    for (let i = 0; lab.switches < target; i++) {
      window.__plumwickHost.dispatch('input-activity', JSON.stringify(events[i % events.length]));
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    window.__plumwickHost.dispatch('input-activity', JSON.stringify(events[2]));
  })()`);
  await page.waitForTimeout(SETTLE_MS);
}

async function counts() {
  const entries = await page.evaluate(() => (window as unknown as { petLab: { trackEntries(): number } }).petLab.trackEntries());
  return { ...(await liveResources(page)), trackEntries: entries };
}

describe('vu through 2,000 animation switches', () => {
  it('keeps as many listeners, timers, track entries and WebGL objects alive as after the first 100', async () => {
    page = await session.browser.newPage({ viewport: { width: 400, height: 400 } });
    await installFakeHost(page, { get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
    await recordLiveResources(page);
    await page.goto(`${session.site.url}/index.html`);
    await page.evaluate(() => (window as unknown as { petLab: { startBehavingPet(): void } }).petLab.startBehavingPet());
    await page.waitForFunction(() => (window as unknown as { petLab: { events: string[] } }).petLab.events.some((e) => e.startsWith('ready')));

    await switchAnimations(100);
    const early = await counts();
    await switchAnimations(1900);
    const late = await counts();

    expect(late).toEqual(early);
    expect(early.glObjects).toBeGreaterThan(0);
    expect(early.trackEntries).toBe(1);
    expect(await page.evaluate(() => (window as unknown as { petLab: { switches: number } }).petLab.switches)).toBeGreaterThan(2000);
  }, 120_000);
});
