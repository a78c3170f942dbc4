// Screenshots of the manager overview and the seven-day chart in Chromium,
// light and dark, with a small demo team: an overloaded and an idle member,
// pending estimates and reviews, overdue bars, weekend shading and a long
// title. Writes PNG files into the folder given (default docs/work-views/lab,
// so the real program's shots of the same views in docs/work-views stay).
// Run: npx tsx browser-tests/work-lab/screenshots.ts [folder]
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import type { Task } from '../../src/shared/api/records';
import { openBrowserOn } from '../harness';
import { LEAD, member } from '../work-fixtures';
import { buildWorkLab } from './build';
import type { WorkData, WorkLab } from './lab';

type LabWindow = Window & { workLab: WorkLab };

const NOW = new Date(2026, 4, 14, 15, 0).getTime(); // a Thursday afternoon
const day = (offset: number, hour = 9) => new Date(2026, 4, 14 + offset, hour).toISOString();

const USERS = [
  member('wang', '王浩'),
  member('li', '李娜'),
  member('zhao', '赵磊'),
  member('liu', '刘洋'),
  member('sun', '孙悦'),
  LEAD,
];

let nextId = 1000;
const task = (fields: Partial<Task>): Task => ({
  id: `PW-${++nextId}`,
  title: `任务 ${nextId}`,
  status: 'DOING',
  taskType: 'TECH_BIZ',
  priority: 'P2',
  startedAt: day(0),
  estimatedDays: 2,
  ...fields,
});

const TASKS: Task[] = [
  task({ assigneeId: 'wang', title: '登录接口重构', startedAt: day(-2), estimatedDays: 3, dueDate: day(-1) }),
  task({ assigneeId: 'wang', title: '支付回调重试与对账任务的一个很长很长的标题', startedAt: day(-1), estimatedDays: 4 }),
  task({ assigneeId: 'wang', title: '缓存预热', startedAt: day(1), estimatedDays: 1 }),
  task({ assigneeId: 'wang', title: '日志采样', startedAt: day(2), estimatedDays: 2, dueDate: day(-3) }),
  task({ assigneeId: 'wang', title: '灰度开关', startedAt: day(0), estimatedDays: 1.5 }),
  task({ assigneeId: 'li', title: '排行榜分页', startedAt: day(-1), estimatedDays: 2 }),
  task({ assigneeId: 'li', title: '道具商店', status: 'BLOCKED', startedAt: day(0), estimatedDays: 3 }),
  task({ assigneeId: 'li', title: '成就系统', status: 'REVIEW', startedAt: day(-3), estimatedDays: 4 }),
  task({ assigneeId: 'li', title: '好友推荐', startedAt: day(3), estimatedDays: 2 }),
  task({ assigneeId: 'li', title: '邮件模板', startedAt: day(1), estimatedDays: 2 }),
  task({ assigneeId: 'zhao', title: '服务器监控面板', startedAt: day(0), estimatedDays: 5 }),
  task({ assigneeId: 'zhao', title: '压测脚本', status: 'REVIEW', startedAt: day(-4), estimatedDays: 5 }),
  task({ assigneeId: 'liu', title: '新手引导文案', status: 'TODO', startedAt: null, estimatePending: 1.5 }),
  task({ assigneeId: 'liu', title: '活动数值表', status: 'TODO', startedAt: null, estimatePending: 3 }),
  task({ assigneeId: 'sun', title: '关卡配置 <第二章>', status: 'TODO', startedAt: null }),
  task({ assigneeId: 'sun', title: '剧情对白', startedAt: day(4), estimatedDays: 2 }),
  task({ assigneeId: LEAD.id, title: '版本计划评审', startedAt: day(0), estimatedDays: 1 }),
  task({ assigneeId: LEAD.id, title: '技术方案：存档迁移', startedAt: day(1), estimatedDays: 3, dueDate: day(-1, 0) }),
  ...Array.from({ length: 6 }, (_unused, i) =>
    task({ assigneeId: ['wang', 'li', 'zhao'][i % 3], status: 'DONE', startedAt: day(-9), completedAt: new Date(NOW - i * 86400000).toISOString(), estimatedDays: 2, actualDays: 2 + (i % 2) }),
  ),
];

async function shoot(page: Page, file: string): Promise<void> {
  const box = await page.$('#root');
  await box!.screenshot({ path: file });
  console.log(file);
}

async function main() {
  const folder = resolve(process.argv[2] ?? join(import.meta.dirname, '../../../docs/work-views/lab'));
  await mkdir(folder, { recursive: true });
  const { browser, site, close } = await openBrowserOn(await buildWorkLab());
  try {
    const page = await browser.newPage({ viewport: { width: 340, height: 1000 }, deviceScaleFactor: 2 });
    await page.goto(`${site.url}/index.html`);
    await page.waitForFunction(() => 'workLab' in window);
    for (const theme of ['light', 'dark'] as const) {
      const data: WorkData = { viewer: LEAD, tasks: TASKS, users: USERS, features: 11, now: NOW, theme, myTasks: TASKS.filter((t) => t.assigneeId === LEAD.id) };
      await page.evaluate((d) => (window as unknown as LabWindow).workLab.showOverview(d), data);
      await shoot(page, join(folder, `overview-${theme}.png`));
      await page.evaluate((d) => (window as unknown as LabWindow).workLab.showGantt(d), data);
      await shoot(page, join(folder, `gantt-mine-${theme}.png`));
      await page.evaluate(() => (window as unknown as LabWindow).workLab.pressAll());
      await shoot(page, join(folder, `gantt-all-${theme}.png`));
      await page.evaluate((d) => (window as unknown as LabWindow).workLab.showGantt(d), { ...data, myTasks: [] });
      await shoot(page, join(folder, `gantt-empty-${theme}.png`));
    }
  } finally {
    await close();
  }
}

main().catch((error: Error) => {
  console.error(error);
  process.exitCode = 1;
});
