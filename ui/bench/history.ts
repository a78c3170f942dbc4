// Figures for the notice history in headless Chromium: opening the panel with
// 100 entries of 200 characters, to its first painted frame (target 50 ms),
// and keeping one more notice (the whole list rewritten to local storage);
// with the main thread's own work per open (script, style, layout, from the
// browser's counters), which a busy machine inflates far less than the time
// to the frame. Run `npm run bench:history`.
import { loadavg } from 'node:os';
import { openBrowserOn } from '../browser-tests/harness';
import { buildHistoryLab } from '../browser-tests/history-lab/build';
import type { HistoryLab } from '../browser-tests/history-lab/lab';
import type { HistoryEntry } from '../src/shared/stores/notice-history';

const RUNS = 15;
type LabWindow = Window & { historyLab: HistoryLab };

const summary = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms, max ${sorted.at(-1)!.toFixed(1)} ms`;
};

async function main() {
  const now = Date.now();
  const entries: HistoryEntry[] = Array.from({ length: 100 }, (_, i) => ({
    at: now - (100 - i) * 3_600_000,
    type: (['info', 'warn', 'success'] as const)[i % 3],
    text: `第 ${i} 条 `.padEnd(200, '消息内容'),
    seen: i % 4 === 0,
  }));
  const dir = await buildHistoryLab();
  const { browser, site, close } = await openBrowserOn(dir);
  try {
    const page = await browser.newPage({ viewport: { width: 400, height: 600 } });
    await page.goto(`${site.url}/index.html`);
    await page.waitForFunction(() => 'historyLab' in window);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const counters = async () => {
      const { metrics } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
      return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
    };
    const opens: number[] = [];
    const writes: number[] = [];
    const work = { ScriptDuration: 0, RecalcStyleDuration: 0, LayoutDuration: 0, TaskDuration: 0 };
    for (let i = 0; i < RUNS; i++) {
      const before = await counters();
      opens.push(await page.evaluate((list) => (window as unknown as LabWindow).historyLab.open(list), entries));
      const after = await counters();
      for (const name of Object.keys(work) as (keyof typeof work)[]) work[name] += (after[name] - before[name]) * 1000;
      writes.push(await page.evaluate((list) => (window as unknown as LabWindow).historyLab.write(list), entries.slice(0, 99)));
    }
    const perOpen = (name: keyof typeof work) => (work[name] / RUNS).toFixed(1);
    console.log(`open history, 100 entries of 200 characters   ${summary(opens)} (target ≤ 50 ms)`);
    console.log(
      `  main thread per open, mean                   script ${perOpen('ScriptDuration')} ms, style ${perOpen('RecalcStyleDuration')} ms, ` +
        `layout ${perOpen('LayoutDuration')} ms, all tasks ${perOpen('TaskDuration')} ms`,
    );
    console.log(`keep one notice (list of 100 rewritten)        ${summary(writes)}`);
    console.log(`load average ${loadavg()[0].toFixed(1)}`);
  } finally {
    await close();
  }
}

void main();
