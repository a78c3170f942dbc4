// Figures for the offline task cache in headless Chromium, median and p95:
// its upkeep per poll (compare with the stored text, then write) with 50 and
// 1000 open tasks, an unchanged answer and one with a changed title; from the
// start of synchronisation with a cached list of 50 and 1000 (read, check,
// store) to the first frame of the task panel showing it; and the origin's
// stored size with the largest chat, a full notice history and the largest
// cache together, against the local-storage quota (measured here by filling
// the rest; the real program's quota is measured by e2e/bench/storage-quota.ts).
// Run `npm run bench:task-cache`.
import { rm } from 'node:fs/promises';
import { installFakeHost, openBrowserOn } from '../browser-tests/harness';
import { buildTasksLab } from '../browser-tests/tasks-lab/build';
import { serializeHistory } from '../src/shared/stores/notice-history';
import { MAX_CACHE_CHARS } from '../src/shared/sync/task-cache';
import { chatConversationsKey, noticeHistoryKey } from '../src/shared/storage/settings';
import { figures } from './figures';
import { fullNoticeHistory, largestCachedList, largestChatState, openTasks } from './fixtures';
import { pageRuns } from './page-runs';

const RUNS = Number(process.env.BENCH_RUNS ?? 30);
const USER = 'u1';

// Page-side steps as script text, so that no transpiler helper ends up in the page.
const upkeep = (changed: boolean) => `(() => {
  const answer = structuredClone(window.__answer);
  if (${changed}) answer[0].title += ' ' + performance.now();
  const started = performance.now();
  window.tasksLab.saveCache('${USER}', answer, Date.now());
  return performance.now() - started;
})()`;

const START_FROM_CACHE = `(async () => {
  const lab = window.tasksLab;
  lab.show(false);
  lab.setTasks([]);
  await new Promise((done) => setTimeout(done, 50));
  const started = performance.now();
  lab.showCached('${USER}');
  const loaded = performance.now() - started;
  lab.show(true);
  // The frame that shows the panel: its animation frame, then the paint after it.
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  if (!document.querySelector('.task-card')) throw new Error('the panel shows no cached task');
  return [loaded, performance.now() - started];
})()`;

/** The longest text of ASCII characters that local storage still takes under one more key. */
const ROOM_LEFT = `(() => {
  let low = 0, high = 64 * 1024 * 1024;
  while (high - low > 1024) {
    const middle = Math.floor((low + high) / 2);
    try {
      localStorage.setItem('bench-room', 'a'.repeat(middle));
      low = middle;
    } catch {
      high = middle;
    }
    localStorage.removeItem('bench-room');
  }
  return low;
})()`;

const STORED_CHARS = `Object.keys(localStorage).reduce((sum, key) => sum + key.length + localStorage.getItem(key).length, 0)`;

async function main() {
  const labDir = await buildTasksLab();
  const { browser, site, close } = await openBrowserOn(labDir);
  const print = (label: string, value: string) => console.log(`${label.padEnd(52)} ${value}`);
  const line = (ms: { medianMs: number; p95Ms: number }) => `median ${ms.medianMs} ms, p95 ${ms.p95Ms} ms`;
  try {
    const page = await browser.newPage({ viewport: { width: 380, height: 720 } });
    await installFakeHost(page);
    await page.goto(site.url);
    await page.waitForFunction(() => 'tasksLab' in window);
    await page.evaluate((user) => (window as never as { tasksLab: { setUser(u: unknown): void } }).tasksLab.setUser(user), { id: USER, name: '基准' });

    for (const count of [50, 1000]) {
      await page.evaluate('localStorage.clear()');
      await page.evaluate((tasks) => ((window as never as { __answer: unknown }).__answer = tasks), openTasks(USER, count));
      const cachedChars = await page.evaluate(`(window.tasksLab.saveCache('${USER}', window.__answer, Date.now() - 60000), localStorage.getItem('pet-task-cache:${USER}').length)`);
      print(`${count} open tasks: cached record`, `${cachedChars} characters`);
      print(`  upkeep per poll, answer unchanged`, line(figures(await pageRuns(page, upkeep(false), RUNS))));
      print(`  upkeep per poll, one title changed`, line(figures(await pageRuns(page, upkeep(true), RUNS))));
      await page.evaluate(upkeep(false));
      const starts = await pageRuns<[number, number]>(page, START_FROM_CACHE, RUNS);
      print(`  start: cache read, checked, in the store`, line(figures(starts.map(([loaded]) => loaded))));
      print(`  start to first frame of the panel`, line(figures(starts.map(([, shown]) => shown))));
    }

    await page.evaluate('localStorage.clear()');
    await page.evaluate(
      ([chatKey, chat, historyKey, history]) => {
        localStorage.setItem(chatKey, chat);
        localStorage.setItem(historyKey, history);
      },
      [chatConversationsKey(USER), JSON.stringify(largestChatState()), noticeHistoryKey(USER), serializeHistory(fullNoticeHistory())] as const,
    );
    const largest = largestCachedList(USER);
    await page.evaluate(([user, tasks]) => (window as never as { tasksLab: { saveCache(u: string, t: unknown, at: number): void } }).tasksLab.saveCache(user, tasks, Date.now()), [USER, largest] as const);
    const keys = (await page.evaluate('Object.keys(localStorage).sort()')) as string[];
    const stored = (await page.evaluate(STORED_CHARS)) as number;
    const room = (await page.evaluate(ROOM_LEFT)) as number;
    print(`largest cache kept`, `${largest.length} open tasks under ${MAX_CACHE_CHARS} characters`);
    print(`keys stored`, keys.join(', '));
    print(`origin's stored size (chat + history + cache)`, `${stored} characters, ${(stored * 2 / 1024 / 1024).toFixed(2)} MiB as UTF-16`);
    print(`room left in Chromium's quota`, `${room} characters more; quota about ${stored + room} characters, ${((100 * stored) / (stored + room)).toFixed(1)} % used`);
  } finally {
    await close();
    await rm(labDir, { recursive: true, force: true });
  }
}

await main();
