// Screenshots of the notice history panel in Chromium, light and dark, with a
// few notices of each type (unread ones among them, a text with a line break
// and markup that must show as text) and empty. Writes PNG files into the
// folder given (default build/screenshots/history).
// Run: npx tsx browser-tests/history-lab/screenshots.ts [folder]
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import type { HistoryEntry } from '../../src/shared/stores/notice-history';
import { openBrowserOn } from '../harness';
import { buildHistoryLab } from './build';
import type { HistoryLab } from './lab';

type LabWindow = Window & { historyLab: HistoryLab };

const now = Date.now();
const HOUR = 3_600_000;
const ENTRIES: HistoryEntry[] = [
  { at: now - 30 * HOUR, type: 'success', text: '✓ 登录页改版 状态已更新', seen: true },
  { at: now - 26 * HOUR, type: 'info', text: '📋 新任务: 发布说明', seen: true },
  { at: now - 5 * HOUR, type: 'warn', text: '⏰ 周报 明天截止！', seen: false },
  { at: now - 2 * HOUR, type: 'warn', text: '新任务分配: <b>支付回调</b>', seen: false },
  { at: now - 0.2 * HOUR, type: 'info', text: '早上好！今天有 3 个任务进行中。\n第一个：登录页改版', seen: false },
];

async function main() {
  const folder = resolve(process.argv[2] ?? '../build/screenshots/history');
  await mkdir(folder, { recursive: true });
  const { browser, site, close } = await openBrowserOn(await buildHistoryLab());
  try {
    const page = await browser.newPage({ viewport: { width: 320, height: 450 }, deviceScaleFactor: 2 });
    await page.goto(`${site.url}/index.html`);
    await page.waitForFunction(() => 'historyLab' in window);
    for (const theme of ['light', 'dark'] as const) {
      for (const [name, entries] of [['full', ENTRIES], ['empty', []]] as [string, HistoryEntry[]][]) {
        await page.evaluate(([list, t]) => (window as unknown as LabWindow).historyLab.open(list, t), [entries, theme] as [HistoryEntry[], 'light' | 'dark']);
        await page.locator('#root').screenshot({ path: join(folder, `history-${name}-${theme}.png`) });
      }
    }
  } finally {
    await close();
  }
}

void main();
