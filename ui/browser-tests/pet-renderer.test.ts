import { readFile, rm } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, describe, expect, it } from 'vitest';
import type { StageSnapshot } from '../src/pet/spine-stage';
import { useBrowserOn } from './browser-session';
import {
  capturePixels, countDrawAllocations, drawAllocations, recordWebGLActivity, setPageHidden, webglActivity,
} from './harness';
import { buildPetLab } from './pet-lab/build';

const blobDir = fileURLToPath(new URL('./pet-fixtures/blob/', import.meta.url));

let labDir: string | undefined;
let page: Page;
let consoleLines: string[];

const session = useBrowserOn(async () => (labDir = await buildPetLab()), 60_000);
afterAll(async () => {
  if (labDir) await rm(labDir, { recursive: true, force: true });
});

afterEach(async () => {
  await page?.close();
});

async function openLab(setup?: (page: Page) => Promise<void>): Promise<Page> {
  page = await session.browser.newPage({ viewport: { width: 400, height: 400 } });
  consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  await recordWebGLActivity(page);
  await setup?.(page);
  await page.goto(`${session.site.url}/index.html`);
  return page;
}

const lab = <T>(fn: string) => page.evaluate(`window.petLab.${fn}`) as Promise<T>;
const snapshot = () => lab<StageSnapshot>('stage.snapshot()');
const play = (name: string) => lab(`stage.play(${JSON.stringify(name)})`);
const events = () => lab<string[]>('events');
const waitForEvent = (text: string) =>
  page.waitForFunction((t) => (window as unknown as { petLab: { events: string[] } }).petLab.events.some((e) => e.startsWith(t)), text);
const waitForTrackTime = (seconds: number) =>
  page.waitForFunction((s) => (window as unknown as { petLab: { stage: { snapshot(): StageSnapshot } } }).petLab.stage.snapshot().trackTime > s, seconds);
const waitForAnimation = (name: string, timeout = 5000) =>
  page.waitForFunction((n) => (window as unknown as { petLab: { stage: { snapshot(): StageSnapshot } } }).petLab.stage.snapshot().animation === n, name, { timeout });

async function openStage(width = 220, height = 220, setup?: (page: Page) => Promise<void>) {
  await openLab(setup);
  await lab(`createStage(${width}, ${height})`);
  await waitForEvent('ready');
}

describe('pet renderer with the generated vu', () => {
  it('draws vu: opaque where it stands, transparent around it', async () => {
    await openStage();
    await page.waitForFunction(() => (window as unknown as { __glClears: number[] }).__glClears.length >= 3);
    const shot = await capturePixels(page, { x: 0, y: 0, width: 220, height: 220 });
    let opaque = 0, edge = 0;
    for (let y = 0; y < 220; y++) {
      for (let x = 0; x < 220; x++) {
        const a = shot.alpha(x, y);
        if (a === 255) opaque++;
        if ((x < 12 || y < 12 || x >= 208 || y >= 208) && a !== 0) edge++;
      }
    }
    expect(opaque / (220 * 220)).toBeGreaterThan(0.15);
    expect(shot.alpha(110, 150)).toBe(255); // the belly
    expect(edge).toBe(0);
    expect(consoleLines.some((l) => l.startsWith('Skeleton bounds:'))).toBe(true);
    expect(consoleLines).toContain('Available animations: [idle, typing, click, sleepy, working, alert, worried, happy]');
    expect(await events()).toEqual(['ready idle,typing,click,sleepy,working,alert,worried,happy']);
  });

  it('starts idle, plays a one-shot once without restarting it, then loops idle', async () => {
    await openStage();
    expect(await snapshot()).toMatchObject({ phase: 'running', animation: 'idle', loop: true });
    await play('alert');
    expect(await snapshot()).toMatchObject({ animation: 'alert', loop: false });
    await waitForTrackTime(0.3);
    const before = await snapshot();
    await play('alert');
    const later = await snapshot();
    expect(later.animation).toBe('alert');
    expect(later.trackTime).toBeGreaterThanOrEqual(before.trackTime);
    await waitForAnimation('idle');
    await page.waitForTimeout(1500);
    expect(await snapshot()).toMatchObject({ animation: 'idle', loop: true });
  });

  it('keeps a loop running when it is asked for again', async () => {
    await openStage();
    await play('typing');
    await waitForTrackTime(0.2);
    const before = await snapshot();
    await play('typing');
    const again = await snapshot();
    expect(again).toMatchObject({ animation: 'typing', loop: true });
    expect(again.trackTime).toBeGreaterThanOrEqual(before.trackTime);
  });

  it('draws at most once per 33 ms while the animation advances every frame', async () => {
    await openStage();
    const start = await page.evaluate(() => performance.now());
    // Two seconds, and on a loaded machine until 20 draws: only the upper bound is the point.
    await page.waitForTimeout(2000);
    await page.waitForFunction((from) => (window as unknown as { __glClears: number[] }).__glClears.filter((t) => t >= from).length >= 20, start, { timeout: 60_000 });
    const end = await page.evaluate(() => performance.now());
    const draws = (await webglActivity(page)).clears.filter((t) => t >= start && t <= end).length;
    expect(draws).toBeLessThanOrEqual((end - start) / 33 + 1);
  });

  it('makes no new typed-array views, uniform locations or scheduled functions from draw to draw', async () => {
    await openStage(220, 220, countDrawAllocations);
    const clears = () => webglActivity(page).then((a) => a.clears.length);
    // Polled from here: a wait run in the page would schedule functions of its own.
    const waitForDraws = async (n: number) => {
      const target = (await clears()) + n;
      while ((await clears()) < target) await sleep(50);
    };
    await waitForDraws(5);
    const before = await drawAllocations(page);
    await waitForDraws(30);
    expect(await drawAllocations(page)).toEqual(before);
  }, 120_000);

  it('neither draws nor advances while the page is hidden, and resumes without a jump', async () => {
    await openStage();
    await page.waitForTimeout(300);
    await setPageHidden(page, true);
    const before = { clears: (await webglActivity(page)).clears.length, time: (await snapshot()).trackTime };
    await page.waitForTimeout(1200);
    expect((await webglActivity(page)).clears.length).toBe(before.clears);
    expect(await snapshot()).toMatchObject({ phase: 'paused', trackTime: before.time });
    await setPageHidden(page, false);
    await waitForTrackTime(before.time);
    const after = await snapshot();
    expect(after.phase).toBe('running');
    expect(after.trackTime - before.time).toBeLessThan(0.5);
    await page.waitForFunction((n) => (window as unknown as { __glClears: number[] }).__glClears.length > n, before.clears);
  });
});

describe('pet renderer view', () => {
  it('replaces its canvas on a size change, losing the old context at once', async () => {
    await openLab();
    await lab(`showView({ width: 220, height: 220, anim: 'idle' })`);
    await waitForEvent('ready 220x220');
    await lab(`showView({ width: 280, height: 280, anim: 'idle' })`);
    await waitForEvent('ready 280x280');
    const { contexts } = await webglActivity(page);
    expect(contexts).toEqual([
      { width: 220, height: 220, lost: true, attached: false },
      { width: 280, height: 280, lost: false, attached: true },
    ]);
    expect(await page.locator('canvas').evaluate((c) => getComputedStyle(c).pointerEvents)).toBe('none');
  });

  it('draws on the one canvas it had after being taken away and back, and not while away', async () => {
    await openLab();
    await lab(`showView({ width: 220, height: 220, anim: 'idle' })`);
    await waitForEvent('ready 220x220');
    const clears = async () => (await webglActivity(page)).clears.length;
    for (let round = 0; round < 3; round++) {
      await lab('showView(null)');
      const away = await clears();
      await page.waitForTimeout(500);
      expect(await clears()).toBe(away);
      await lab(`showView({ width: 220, height: 220, anim: 'idle' })`);
      await page.waitForFunction((n) => (window as unknown as { __glClears: number[] }).__glClears.length > n + 5, away);
    }
    expect((await webglActivity(page)).contexts).toEqual([{ width: 220, height: 220, lost: false, attached: true }]);
  });

  it('releases a renderer that is replaced while still loading, and never readies it', async () => {
    await openLab();
    await lab(`showView({ width: 220, height: 220, anim: 'idle' })`);
    await lab(`showView({ width: 160, height: 160, anim: 'idle' })`);
    await waitForEvent('ready 160x160');
    await page.waitForTimeout(300);
    expect(await events()).toEqual(['ready 160x160 idle,typing,click,sleepy,working,alert,worried,happy']);
    const { contexts } = await webglActivity(page);
    expect(contexts.filter((c) => !c.lost)).toEqual([{ width: 160, height: 160, lost: false, attached: true }]);
  });
});

describe('pet renderer with other assets', () => {
  const serveBlob = async (p: Page) => {
    for (const ext of ['skel', 'atlas', 'png']) {
      const body = await readFile(`${blobDir}dozavidivid.${ext}`);
      await p.route(`**/dozavidivid.${ext}`, (route) => route.fulfill({ body }));
    }
  };

  it('uses the first animation of a skeleton without idle everywhere', async () => {
    await openStage(160, 160, serveBlob);
    expect(await events()).toEqual(['ready wiggle,alert']);
    expect(await snapshot()).toMatchObject({ animation: 'wiggle', loop: true });
    await waitForTrackTime(0.1);
    const before = await snapshot();
    await play('typing');
    const after = await snapshot();
    expect(after).toMatchObject({ animation: 'wiggle', loop: true });
    expect(after.trackTime).toBeGreaterThanOrEqual(before.trackTime);
    await play('alert');
    expect(await snapshot()).toMatchObject({ animation: 'alert', loop: false });
    await waitForAnimation('wiggle');
    expect(await snapshot()).toMatchObject({ animation: 'wiggle', loop: true });
  });

  it.each([
    ['a missing file', 'Spine asset errors:', async (p: Page) => { await p.route('**/dozavidivid.skel', (r) => r.fulfill({ status: 404 })); }],
    ['a corrupt skeleton', 'Spine init failed:', async (p: Page) => { await p.route('**/dozavidivid.skel', (r) => r.fulfill({ body: Buffer.from([1, 2, 3]) })); }],
    ['assets that never arrive', 'Spine init failed: Error: Spine asset load timeout', async (p: Page) => { await p.route('**/dozavidivid.atlas', () => {}); }],
  ])('reports %s through the error callback', async (_, logged, setup) => {
    await openLab(setup);
    await lab('createStage(160, 160)');
    await page.waitForFunction(() => (window as unknown as { petLab: { events: string[] } }).petLab.events.length > 0, null, { timeout: 15_000 });
    expect(await events()).toEqual(['error']);
    expect(consoleLines.some((l) => l.startsWith(logged))).toBe(true);
    expect((await snapshot()).phase).toBe('failed');
  });
});
