// Figures for the my-tasks panel in headless Chromium with 5000 tasks, median
// and p95: opening the panel until the first frame that shows it, the
// main-thread time of a store rewrite (as a poll makes) while it is open, and
// frame times while the list scrolls, with the main thread's own share of a
// scroll frame (script, style, layout, from the browser's counters) to tell
// the panel's cost from a busy machine. Run `npm run bench:tasks-panel`.
import { rm } from 'node:fs/promises';
import { installFakeHost, openBrowserOn } from '../browser-tests/harness';
import { buildTasksLab } from '../browser-tests/tasks-lab/build';
import { figures } from './figures';
import { manyTasks } from './fixtures';
import { pageRuns } from './page-runs';

const RUNS = Number(process.env.BENCH_RUNS ?? 30);
const TASKS = 5000;
const SCROLL_FRAMES = 180;

// Page-side steps as script text, so that no transpiler helper ends up in the page.
const OPEN_ONCE = `(async () => {
  const lab = window.tasksLab;
  lab.show(false);
  await new Promise((done) => setTimeout(done, 50));
  const started = performance.now();
  lab.show(true);
  // The frame that shows the panel: its animation frame, then the paint after it.
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  if (!document.querySelector('.task-card')) throw new Error('the panel did not open');
  return performance.now() - started;
})()`;

const REWRITE_ONCE = `(async () => {
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  const started = performance.now();
  window.tasksLab.rewrite();
  void document.body.offsetHeight;
  return performance.now() - started;
})()`;

/** Frame gaps while scrolling by \`step\` px a frame; 0 gives the machine's idle frame rate to compare with. */
const frameGaps = (step: number) => `new Promise((done) => {
  const scroller = document.querySelector('.my-tasks__scroller');
  const gaps = [];
  let last = 0;
  let frames = 0;
  const step = (time) => {
    if (last) gaps.push(time - last);
    last = time;
    scroller.scrollTop += ${step};
    if (++frames < ${SCROLL_FRAMES}) requestAnimationFrame(step);
    else done(gaps);
  };
  requestAnimationFrame(step);
})`;

async function main() {
  const labDir = await buildTasksLab();
  const { browser, site, close } = await openBrowserOn(labDir);
  try {
    const page = await browser.newPage({ viewport: { width: 380, height: 720 } });
    await installFakeHost(page);
    await page.goto(site.url);
    await page.waitForFunction(() => 'tasksLab' in window);
    await page.evaluate(
      ([user, tasks]) => {
        const lab = (window as never as { tasksLab: { setUser(u: unknown): void; setTasks(t: unknown): void } }).tasksLab;
        lab.setUser(user);
        lab.setTasks(tasks);
      },
      [{ id: 'u1', name: '基准' }, manyTasks('u1', TASKS)] as const,
    );
    const open = figures(await pageRuns(page, OPEN_ONCE, RUNS));
    const rewrite = figures(await pageRuns(page, REWRITE_ONCE, RUNS));
    const idle = figures((await page.evaluate(frameGaps(0))) as number[]);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const counters = async () => {
      const { metrics } = (await cdp.send('Performance.getMetrics')) as { metrics: { name: string; value: number }[] };
      return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
    };
    const before = await counters();
    const scroll = figures((await page.evaluate(frameGaps(97))) as number[]);
    const after = await counters();
    const perFrame = (name: string) => (((after[name] - before[name]) * 1000) / SCROLL_FRAMES).toFixed(1);
    const cards = await page.locator('.task-card').count();

    const print = (label: string, value: string) => console.log(`${label.padEnd(48)} ${value}`);
    print(`tasks in the store / listed`, `${TASKS} / ${TASKS - TASKS / 5}`);
    print(`cards in the document`, String(cards));
    print(`open until first frame (target <= 100 ms)`, `median ${open.medianMs} ms, p95 ${open.p95Ms} ms`);
    print(`store rewrite, main thread (aim <= 16 ms)`, `median ${rewrite.medianMs} ms, p95 ${rewrite.p95Ms} ms`);
    print(`frame time while scrolling 97 px a frame`, `median ${scroll.medianMs} ms, p95 ${scroll.p95Ms} ms`);
    print(`frame time standing still (this machine)`, `median ${idle.medianMs} ms, p95 ${idle.p95Ms} ms`);
    print(
      `main thread per scroll frame, mean`,
      `script ${perFrame('ScriptDuration')} ms, style ${perFrame('RecalcStyleDuration')} ms, layout ${perFrame('LayoutDuration')} ms, all tasks ${perFrame('TaskDuration')} ms`,
    );
  } finally {
    await close();
    await rm(labDir, { recursive: true, force: true });
  }
}

await main();
