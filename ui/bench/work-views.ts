// Figures for the manager overview and the seven-day chart with 5000 tasks:
// the overview's figures over 100 users, the chart's bars and row packing
// (target 20 ms), and in headless Chromium the time from the data being
// there to it being painted, for the overview and for 全部 (target 100 ms).
// Run `npm run bench:work`.
import os from 'node:os';
import type { Page } from 'playwright-core';
import { openBrowserOn } from '../browser-tests/harness';
import { generatedTeam, LEAD } from '../browser-tests/work-fixtures';
import { buildWorkLab } from '../browser-tests/work-lab/build';
import type { WorkData, WorkLab } from '../browser-tests/work-lab/lab';
import { ganttChart } from '../src/work/gantt/gantt-model';
import { estimateApprovals, progressOf, reviewApprovals, usersById, workloadOf } from '../src/work/manager/overview-model';

const TASKS = 5000;
const USERS = 100;
const RUNS = 15;

type LabWindow = Window & { workLab: WorkLab };

function median(times: number[]): number {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

interface Spread {
  median: number;
  max: number;
  /** Median CPU time of this process, which a busy machine stretches far less than the wall clock. */
  cpu?: number;
}

function timed(run: () => void): Spread {
  const times: number[] = [];
  const cpuTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const cpuBefore = process.cpuUsage();
    const started = performance.now();
    run();
    times.push(performance.now() - started);
    const cpu = process.cpuUsage(cpuBefore);
    cpuTimes.push((cpu.user + cpu.system) / 1000);
  }
  return { median: median(times), max: Math.max(...times), cpu: median(cpuTimes) };
}

const print = (label: string, { median: m, max, cpu }: Spread, target?: number) =>
  console.log(
    `${label.padEnd(52)} median ${m.toFixed(1)} ms, max ${max.toFixed(1)} ms` +
      `${cpu === undefined ? '' : `, CPU ${cpu.toFixed(1)} ms`}${target ? ` (target ≤ ${target} ms)` : ''}`,
  );

async function inChromium(data: WorkData): Promise<{ overview: number[]; all: number[] }> {
  const dir = await buildWorkLab();
  const { browser, site, close } = await openBrowserOn(dir);
  try {
    const page: Page = await browser.newPage({ viewport: { width: 400, height: 800 } });
    await page.goto(`${site.url}/index.html`);
    await page.waitForFunction(() => 'workLab' in window);
    const overview: number[] = [];
    const all: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      overview.push(await page.evaluate((d) => (window as unknown as LabWindow).workLab.showOverview(d), data));
      await page.evaluate((d) => (window as unknown as LabWindow).workLab.showGantt(d), data);
      all.push(await page.evaluate(() => (window as unknown as LabWindow).workLab.pressAll()));
    }
    return { overview, all };
  } finally {
    await close();
  }
}

async function main() {
  console.log(`load average ${os.loadavg().map((load) => load.toFixed(1)).join(' ')}`);
  const now = Date.now();
  const { tasks, users } = generatedTeam(TASKS, USERS, now);
  const byId = usersById(users);
  const started = tasks.filter((task) => task.status !== 'DONE').length;

  print(`overview model, ${TASKS} tasks, ${USERS} users`, timed(() => {
    progressOf(tasks);
    workloadOf(tasks, byId, now);
    estimateApprovals(tasks, byId, LEAD);
    reviewApprovals(tasks);
  }));
  let rows = 0;
  print(`chart bars and packing, ${TASKS} tasks (${started} open)`, timed(() => (rows = ganttChart({ tasks, filter: 'all', userId: LEAD.id, now }).rowCount)), 20);
  console.log(`${'rows of the packed chart'.padEnd(52)} ${rows}`);

  const browser = await inChromium({ viewer: LEAD, tasks, users, features: 100, now });
  const spread = (times: number[]) => ({ median: median(times), max: Math.max(...times) });
  print('Chromium: overview, data to painted', spread(browser.overview), 100);
  print('Chromium: chart 全部, press to painted', spread(browser.all), 100);
}

main().catch((error: Error) => {
  console.error(error);
  process.exitCode = 1;
});
