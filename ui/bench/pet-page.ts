// Figures for the pet in headless Chromium with the built page: draws per
// second (the renderer caps them at one per 33 ms), main-thread time per
// display frame, draws while the page is hidden, and the size of the
// renderer's chunk. Run `npm run build` first, then `npm run bench:pet`.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  BUILT_PAGE, installFakeHost, openBrowserOn, recordWebGLActivity, setPageHidden, webglActivity,
} from '../browser-tests/harness';
const SECONDS = Number(process.env.BENCH_SECONDS ?? 10);

function chunkSizes() {
  const dir = join(BUILT_PAGE, 'assets');
  return readdirSync(dir)
    .filter((name) => name.endsWith('.js'))
    .map((name) => {
      const bytes = readFileSync(join(dir, name));
      return { name, kib: bytes.length / 1024, gzipKib: gzipSync(bytes, { level: 9 }).length / 1024 };
    });
}

async function main() {
  const { browser, site, close } = await openBrowserOn(BUILT_PAGE);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 600 } });
    await installFakeHost(page, { get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
    await recordWebGLActivity(page);
    // Script text, so that no transpiler helper ends up in the page.
    await page.addInitScript(`window.__frames = 0;
      (function count() { window.__frames++; requestAnimationFrame(count); })();`);
    await page.goto(site.url);
    await page.waitForFunction(() => (window as unknown as { __glClears: number[] }).__glClears.length > 5, null, { timeout: 30_000 });
    await page.waitForTimeout(1000);

    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metrics = async () => {
      const { metrics: list } = await cdp.send('Performance.getMetrics');
      return Object.fromEntries(list.map((m) => [m.name, m.value])) as Record<string, number>;
    };
    const frames = () => page.evaluate(() => (window as unknown as { __frames: number }).__frames);
    const clears = async () => (await webglActivity(page)).clears.length;

    const before = { m: await metrics(), frames: await frames(), clears: await clears(), t: Date.now() };
    await page.waitForTimeout(SECONDS * 1000);
    const after = { m: await metrics(), frames: await frames(), clears: await clears(), t: Date.now() };
    const seconds = (after.t - before.t) / 1000;
    const frameCount = after.frames - before.frames;
    const task = after.m.TaskDuration - before.m.TaskDuration;
    const script = after.m.ScriptDuration - before.m.ScriptDuration;

    await setPageHidden(page, true);
    const hiddenFrom = await clears();
    await page.waitForTimeout(3000);
    const hiddenDraws = (await clears()) - hiddenFrom;

    const chunks = chunkSizes();
    const renderer = chunks.find((c) => c.name.startsWith('spine-stage'));
    const print = (label: string, value: string) => console.log(`${label.padEnd(44)} ${value}`);
    print('pet draws per second (limit 30.3)', (((after.clears - before.clears) / seconds)).toFixed(1));
    print('display frames per second', (frameCount / seconds).toFixed(1));
    print('main-thread busy time per display frame (ms)', ((task * 1000) / frameCount).toFixed(2));
    print('script time per display frame (ms)', ((script * 1000) / frameCount).toFixed(2));
    print('main-thread busy share of one core', `${((task / seconds) * 100).toFixed(1)}%`);
    print('draws while hidden (3 s)', String(hiddenDraws));
    for (const chunk of chunks) {
      print(`chunk ${chunk.name}${chunk === renderer ? ' (renderer)' : ''}`, `${chunk.kib.toFixed(1)} KiB, gzip ${chunk.gzipKib.toFixed(1)} KiB`);
    }
    if (!renderer) throw new Error('no separate renderer chunk in the build');
  } finally {
    await close();
  }
}

await main();
