import type { Page } from 'playwright-core';
import { PNG } from 'pngjs';
import { describe, expect, it } from 'vitest';
import type { Task } from '../src/shared/api/records';
import { useBrowserOn } from './browser-session';
import { LEAD, member } from './work-fixtures';
import { buildWorkLab } from './work-lab/build';
import type { WorkData, WorkLab } from './work-lab/lab';

const session = useBrowserOn(buildWorkLab, 60_000);

// A Wednesday at 10:00 in the browser's zone (the test's TZ is passed on).
const NOW = new Date(2026, 4, 13, 10).getTime();
const dayStart = (offset: number) => new Date(2026, 4, 13 + offset, 9).toISOString();

const task = (id: string, fields: Partial<Task>): Task => ({
  id,
  title: id,
  status: 'DOING',
  taskType: 'DESIGN',
  priority: 'P2',
  assigneeId: LEAD.id,
  startedAt: dayStart(0),
  estimatedDays: 1,
  ...fields,
});

async function open(): Promise<Page> {
  const page = await session.browser.newPage({ viewport: { width: 400, height: 700 } });
  await page.goto(`${session.site.url}/index.html`);
  await page.waitForFunction(() => 'workLab' in window);
  return page;
}

type LabWindow = Window & { workLab: WorkLab };

const showGantt = (page: Page, data: Omit<WorkData, 'viewer'>) =>
  page.evaluate((d) => (window as unknown as LabWindow).workLab.showGantt(d), { viewer: LEAD, now: NOW, ...data });

describe('seven-day chart in Chromium', () => {
  it('lines bars up with their day columns, cuts long titles with an ellipsis and scrolls beyond 180 px', async () => {
    const page = await open();
    const long = '一个非常非常长的任务标题，长到一天的格子放不下它';
    const myTasks = [
      task('a', { title: long }),
      task('b', { startedAt: dayStart(2), estimatedDays: 2.5 }),
      ...Array.from({ length: 8 }, (_unused, i) => task(`r${i}`, { startedAt: dayStart(-1), estimatedDays: 7 })),
    ];
    await showGantt(page, { tasks: [], myTasks });

    const columns = await page.$$eval('.gantt__column', (els) => els.map((e) => e.getBoundingClientRect().toJSON()));
    const days = await page.$$eval('.gantt__day', (els) => els.map((e) => e.getBoundingClientRect().toJSON()));
    const bar = (title: string) => page.$eval(`[aria-label="${title} (DOING)"]`, (e) => e.getBoundingClientRect().toJSON());
    const a = await bar(long);
    const b = await bar('b');
    expect(columns).toHaveLength(7);
    expect(Math.abs(a.left - columns[0].left)).toBeLessThanOrEqual(1);
    expect(Math.abs(a.right - columns[0].right)).toBeLessThanOrEqual(1);
    expect(Math.abs(b.left - columns[2].left)).toBeLessThanOrEqual(1);
    expect(Math.abs(b.right - columns[4].right)).toBeLessThanOrEqual(1);
    columns.forEach((column, i) => expect(Math.abs(column.left - days[i].left)).toBeLessThanOrEqual(1));

    const title = await page.$eval('.gantt__bar-title', (e) => ({ cut: e.scrollWidth > e.clientWidth, overflow: getComputedStyle(e).textOverflow }));
    expect(title).toEqual({ cut: true, overflow: 'ellipsis' });

    const scroller = await page.$eval('.gantt__scroll', (e) => ({ client: e.clientHeight, content: e.scrollHeight }));
    expect(scroller.content).toBe(9 * 24 + 4); // a and b share row 0
    expect(scroller.client).toBeLessThanOrEqual(180);
    await page.close();
  });

  it('keeps status colours on bar edges in both themes while shading and the today line follow the palette', async () => {
    const page = await open();
    const look = async (theme: 'light' | 'dark') => {
      await showGantt(page, { tasks: [], myTasks: [task('a', {})], theme });
      return page.evaluate(() => {
        const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
        return {
          bar: style('.gantt__bar').borderLeftColor,
          line: style('.gantt__today-line').backgroundColor,
          weekend: style('.gantt__column--weekend').backgroundColor,
          chart: style('.gantt__scroll').backgroundColor,
        };
      });
    };
    const light = await look('light');
    const dark = await look('dark');
    expect(light.bar).toBe('rgb(59, 130, 246)');
    expect(dark.bar).toBe(light.bar);
    expect(dark.line).not.toBe(light.line);
    expect(dark.weekend).not.toBe(light.weekend);
    expect(dark.chart).not.toBe(light.chart);
    await page.close();
  });

  it('shows keyboard focus on the filter buttons', async () => {
    const page = await open();
    await showGantt(page, { tasks: [], myTasks: [] });
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => ({ text: document.activeElement?.textContent, ring: getComputedStyle(document.activeElement!).boxShadow }));
    expect(focused.text).toBe('我的');
    expect(focused.ring).not.toBe('none');
    await page.close();
  });
});

describe('manager overview in Chromium', () => {
  it('colours the part of the workload track that doing ÷ 5 gives', async () => {
    const page = await open();
    const users = [member('three', 'Three'), member('six', 'Six')];
    const tasks = [
      ...Array.from({ length: 3 }, (_unused, i) => task(`t${i}`, { assigneeId: 'three' })),
      ...Array.from({ length: 6 }, (_unused, i) => task(`s${i}`, { assigneeId: 'six' })),
    ];
    await page.evaluate((d) => (window as unknown as LabWindow).workLab.showOverview(d), { viewer: LEAD, now: NOW, tasks, users, features: 2 });
    const coloured: number[] = [];
    for (const track of await page.$$('.workload__track')) {
      const empty = (await track.evaluate((e) => getComputedStyle(e).backgroundColor)).match(/\d+/g)!.map(Number);
      const image = PNG.sync.read(await track.screenshot());
      const row = Math.floor(image.height / 2) * image.width * 4;
      const isEmpty = (x: number) => empty.every((value, c) => Math.abs(image.data[row + x * 4 + c] - value) <= 2);
      let painted = 0;
      for (let x = 0; x < image.width; x++) if (!isEmpty(x)) painted++;
      coloured.push(Math.round((painted / image.width) * 100));
    }
    // Six doing fill the whole track (the overloaded row comes first); three doing colour 3/5 of it.
    expect(coloured[0]).toBe(100);
    expect(Math.abs(coloured[1] - 60)).toBeLessThanOrEqual(1);
    await page.close();
  });
});
