// Figures for what the page allocates when input comes in: the built page in
// headless Chromium with a stand-in host, first animating alone, then fed the
// host's input events as a typing and click burst would send them (typing
// starts and stops, a click starts and stops: four animation switches). The
// engine's sampling allocation profiler counts everything allocated in each
// stretch, garbage included, and the functions that allocated most during the
// bursts, beyond what animating alone allocates in the same time, are listed.
//
//   npm run build && npx tsx bench/input-allocations.ts
//   PAGE=<folder>     another build of the page (an unminified one names functions)
//   SECONDS=60        length of each stretch    BURST_MS=2500   one burst every this long
//   TOP=15
// Prints figures; asserts nothing.
import type { CDPSession, Page } from 'playwright-core';
import { BUILT_PAGE, installFakeHost, openBrowserOn, seedLocalStorage, SIGNED_IN_REPLIES, signedInStorage } from '../browser-tests/harness';

const PAGE = process.env.PAGE ?? BUILT_PAGE;
const SECONDS = Number(process.env.SECONDS ?? 60);
const BURST_MS = Number(process.env.BURST_MS ?? 2500);
const TOP = Number(process.env.TOP ?? 15);
const SAMPLING_BYTES = 256;
const WARM_UP_SECONDS = 20;

interface ProfileNode {
  callFrame: { functionName: string; url: string; lineNumber: number; columnNumber: number };
  selfSize: number;
  children: ProfileNode[];
}

/** Bytes allocated per allocating function ("name file:line:column"). */
type Allocations = Map<string, number>;

function allocationsOf(root: ProfileNode): Allocations {
  const bySite: Allocations = new Map();
  const visit = (node: ProfileNode) => {
    const { functionName, url, lineNumber, columnNumber } = node.callFrame;
    const site = `${functionName || '(anonymous)'} ${url.split('/').pop() ?? ''}:${lineNumber + 1}:${columnNumber + 1}`;
    if (node.selfSize > 0) bySite.set(site, (bySite.get(site) ?? 0) + node.selfSize);
    for (const child of node.children) visit(child);
  };
  visit(root);
  return bySite;
}

const total = (allocations: Allocations) => [...allocations.values()].reduce((sum, bytes) => sum + bytes, 0);

async function profile(cdp: CDPSession, stretch: () => Promise<void>): Promise<Allocations> {
  await cdp.send('HeapProfiler.startSampling', {
    samplingInterval: SAMPLING_BYTES,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  await stretch();
  const { profile: sampled } = (await cdp.send('HeapProfiler.stopSampling')) as unknown as { profile: { head: ProfileNode } };
  return allocationsOf(sampled.head);
}

/** The host's events for one burst, with the gaps the input monitor leaves between them. */
async function burst(page: Page): Promise<void> {
  const send = (isTyping: boolean, isClicking: boolean) =>
    page.evaluate(`window.__plumwickHost.dispatch('input-activity', ${JSON.stringify(JSON.stringify({ isTyping, isClicking, idleSeconds: 0 }))})`);
  await send(true, false);
  await page.waitForTimeout(500);
  await send(false, false);
  await page.waitForTimeout(900);
  await send(false, true);
  await page.waitForTimeout(300);
  await send(false, false);
}

async function main() {
  const { browser, site, close } = await openBrowserOn(PAGE);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 600 } });
    await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
    await seedLocalStorage(page, signedInStorage({ x: 500, y: 200 }));
    await page.goto(site.url);
    await page.waitForFunction(() => document.querySelector('canvas') !== null, null, { timeout: 30_000 });
    await page.waitForTimeout(5000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('HeapProfiler.enable');

    let bursts = 0;
    const bursting = async (seconds: number) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const next = Date.now() + BURST_MS;
        await burst(page);
        bursts++;
        await page.waitForTimeout(Math.max(0, next - Date.now()));
      }
    };
    // Warm-up: the engine's optimising compiler has seen both stretches' code before either is counted.
    await bursting(WARM_UP_SECONDS);
    await page.waitForTimeout(WARM_UP_SECONDS * 1000);
    bursts = 0;
    const alone = await profile(cdp, () => page.waitForTimeout(SECONDS * 1000));
    const withInput = await profile(cdp, () => bursting(SECONDS));

    const kib = (bytes: number) => (bytes / 1024).toFixed(1);
    const extra = total(withInput) - total(alone);
    console.log(`animating alone, ${SECONDS} s: ${kib(total(alone))} KiB allocated`);
    console.log(`with ${bursts} input bursts, ${SECONDS} s: ${kib(total(withInput))} KiB allocated`);
    console.log(`beyond animating alone: ${kib(extra / bursts)} KiB per burst, ${(extra / bursts * 720 / 2 ** 20).toFixed(1)} MiB/h at one burst every 5 s`);
    console.log(`\nfunctions allocating most while animating alone (KiB per minute):`);
    for (const [site, bytes] of [...alone].sort((a, b) => b[1] - a[1]).slice(0, TOP)) {
      console.log(`${kib((bytes * 60) / SECONDS).padStart(8)}  ${site}`);
    }
    console.log(`\nfunctions allocating more with input than alone (KiB per burst):`);
    const sites = [...withInput.keys()]
      .map((site) => ({ site, bytes: (withInput.get(site) ?? 0) - (alone.get(site) ?? 0) }))
      .sort((a, b) => b.bytes - a.bytes)
      .slice(0, TOP);
    for (const { site, bytes } of sites) console.log(`${kib(bytes / bursts).padStart(8)}  ${site}`);
  } finally {
    await close();
  }
}

await main();
