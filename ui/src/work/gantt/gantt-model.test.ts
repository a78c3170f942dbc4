import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Task } from '../../shared/api/records';
import { chooseBars, dayColumns, ganttChart, MIN_AREA_PX, type ChartInput } from './gantt-model';

const ZONES = ['Asia/Shanghai', 'America/Los_Angeles'] as const;
const DAY = 100 / 7;

/** Local wall-clock time in the zone under test (month from 1). */
const local = (year: number, month: number, day: number, hour = 0, minute = 0) => new Date(year, month - 1, day, hour, minute).getTime();
const iso = (ms: number) => new Date(ms).toISOString();

let nextId = 0;
const task = (fields: Partial<Task>): Task => ({
  id: `t${++nextId}`,
  title: 'task',
  status: 'DOING',
  taskType: 'DESIGN',
  priority: 'P2',
  assigneeId: 'me',
  estimatedDays: 1,
  ...fields,
});

const input = (now: number, tasks: Task[], extra: Partial<ChartInput> = {}): ChartInput => ({ tasks, filter: 'all', userId: 'me', now, ...extra });

describe.each(ZONES)('in %s', (zone) => {
  const saved = process.env.TZ;
  // The zone is set while the tables below are built and again before the tests run.
  process.env.TZ = zone;
  beforeAll(() => void (process.env.TZ = zone));
  afterAll(() => void (process.env.TZ = saved));

  describe('day columns', () => {
    it.each([
      ['1/31 to 2/1', [2026, 1, 30], ['1/30', '1/31', '2/1', '2/2', '2/3', '2/4', '2/5'], '五六日一二三四'],
      ['a leap day', [2028, 2, 27], ['2/27', '2/28', '2/29', '3/1', '3/2', '3/3', '3/4'], '日一二三四五六'],
      ['the turn of the year', [2026, 12, 29], ['12/29', '12/30', '12/31', '1/1', '1/2', '1/3', '1/4'], '二三四五六日一'],
      ['the spring clock change', [2026, 3, 7], ['3/7', '3/8', '3/9', '3/10', '3/11', '3/12', '3/13'], '六日一二三四五'],
      ['the autumn clock change', [2026, 10, 31], ['10/31', '11/1', '11/2', '11/3', '11/4', '11/5', '11/6'], '六日一二三四五'],
    ])('%s', (_name, [y, m, d], labels, weekdays) => {
      const columns = dayColumns(local(y, m, d, 15, 20));
      expect(columns.map((c) => c.label)).toEqual(labels);
      expect(columns.map((c) => c.weekday).join('')).toBe(weekdays);
      expect(columns.map((c) => new Date(c.time).getHours())).toEqual([0, 0, 0, 0, 0, 0, 0]);
      expect(columns.map((c) => c.today)).toEqual([true, false, false, false, false, false, false]);
      expect(columns.filter((c) => c.weekend).map((c) => c.weekday).sort()).toEqual(['六', '日']);
    });
  });

  describe('bars', () => {
    const now = local(2026, 5, 13, 10); // a Wednesday

    it.each([
      ['started today for 10 days: the whole width', local(2026, 5, 13, 9), 10, 0, 7 * DAY],
      ['0.3 days: one day', local(2026, 5, 13, 9), 0.3, 0, DAY],
      ['2.5 days: three days', local(2026, 5, 14, 9), 2.5, DAY, 3 * DAY],
      ['5 days started 3 days ago: the last 2 days', local(2026, 5, 10, 23, 59), 5, 0, 2 * DAY],
      ['started on the last day', local(2026, 5, 19, 0), 4, 6 * DAY, DAY],
    ])('%s', (_name, startedAt, estimatedDays, left, width) => {
      const [bar] = chooseBars(input(now, [task({ startedAt: iso(startedAt), estimatedDays })]));
      expect(bar.left).toBeCloseTo(left, 9);
      expect(bar.width).toBeCloseTo(width, 9);
    });

    it.each<[string, Partial<Task>]>([
      ['ended before today (3 days ago for 2)', { startedAt: iso(local(2026, 5, 10, 9)), estimatedDays: 2 }],
      ['starts after the window', { startedAt: iso(local(2026, 5, 20, 0)) }],
      ['done', { status: 'DONE', startedAt: iso(now) }],
      ['not started', { startedAt: null }],
      ['an unparsable start', { startedAt: 'yesterday' }],
      ['no estimate', { startedAt: iso(now), estimatedDays: null }],
      ['a zero estimate', { startedAt: iso(now), estimatedDays: 0 }],
      ['a negative estimate', { startedAt: iso(now), estimatedDays: -1 }],
      ['an estimate given as text', { startedAt: iso(now), estimatedDays: '2' as unknown as number }],
    ])('no bar when %s', (_name, fields) => {
      expect(chooseBars(input(now, [task(fields)]))).toEqual([]);
    });

    it('starts a bar on the local day of its start instant', () => {
      const before = local(2026, 3, 1, 1);
      const [bar] = chooseBars(input(before, [task({ startedAt: '2026-03-01T18:30:00.000Z' })]));
      // 02:30 on 3/2 in Shanghai, 10:30 on 3/1 in Los Angeles.
      expect(bar.left).toBeCloseTo(zone === 'Asia/Shanghai' ? DAY : 0, 9);
    });

    it('marks a bar overdue when its due date lies before now; a bare date is midnight UTC', () => {
      const at = Date.parse('2026-03-10T03:00:00.000Z');
      const started = iso(at);
      const bars = chooseBars(
        input(at, [
          task({ startedAt: started, dueDate: '2026-03-10' }),
          task({ startedAt: started, dueDate: '2026-03-11' }),
          task({ startedAt: started, dueDate: iso(at - 1) }),
          task({ startedAt: started, dueDate: iso(at) }),
          task({ startedAt: started, dueDate: 'soon' }),
        ]),
      );
      expect(bars.map((b) => b.overdue)).toEqual([true, false, true, false, false]);
    });

    it.each<[string, Partial<ChartInput>, string[], boolean[]]>([
      ['mine: the signed-in user only', { filter: 'mine' }, ['mine'], [true]],
      ['mine with nobody signed in: every task, none own', { filter: 'mine', userId: null }, ['mine', 'theirs'], [false, false]],
      ['all', { filter: 'all' }, ['mine', 'theirs'], [true, false]],
    ])('filter %s', (_name, extra, titles, own) => {
      const tasks = [task({ title: 'mine', startedAt: iso(now) }), task({ title: 'theirs', assigneeId: 'other', startedAt: iso(now) })];
      const bars = chooseBars(input(now, tasks, extra));
      expect(bars.map((b) => b.title)).toEqual(titles);
      expect(bars.map((b) => b.mine)).toEqual(own);
    });

    it('takes the status colour, and none for an unknown status; a missing title is empty', () => {
      const tasks = [task({ status: 'BLOCKED', startedAt: iso(now) }), task({ status: 'PAUSED', startedAt: iso(now), title: undefined })];
      expect(chooseBars(input(now, tasks)).map((b) => [b.colour, b.title])).toEqual([
        ['#ef4444', 'task'],
        [null, ''],
      ]);
    });
  });

  describe('chart', () => {
    it.each([
      ['the spring clock change', [2026, 3, 7]],
      ['the autumn clock change', [2026, 10, 31]],
      ['an ordinary week', [2026, 6, 6]],
    ])('one-day bars today and tomorrow share row 0 in %s', (_name, [y, m, d]) => {
      const now = local(y, m, d, 12);
      const chart = ganttChart(input(now, [task({ startedAt: iso(local(y, m, d, 8)) }), task({ startedAt: iso(local(y, m, d + 1, 8)) })]));
      expect(chart.bars.map((b) => b.row)).toEqual([0, 0]);
      expect(chart.bars[1].left).toBeCloseTo(DAY, 9);
      expect(chart.rowCount).toBe(1);
    });

    it('lays rows out 24 px apart from 2 px, in an area of rows × 24 + 4 px, at least 28', () => {
      const now = local(2026, 5, 13, 10);
      const three = ganttChart(input(now, [1, 2, 3].map(() => task({ startedAt: iso(now) }))));
      expect(three.bars.map((b) => b.topPx)).toEqual([2, 26, 50]);
      expect(three.areaHeightPx).toBe(76);
      expect(ganttChart(input(now, [])).areaHeightPx).toBe(MIN_AREA_PX);
      expect(ganttChart(input(now, [task({ startedAt: iso(now) })])).areaHeightPx).toBe(MIN_AREA_PX);
    });

    it.each([
      ['midnight', 0, 0, 0],
      ['local noon', 12, 0, 50 / 7],
      ['a minute before midnight', 23, 59, (100 / 7) * (1439 / 1440)],
    ])('puts the today line at %s', (_name, hour, minute, percent) => {
      expect(ganttChart(input(local(2026, 5, 13, hour, minute), [])).todayLine).toBeCloseTo(percent, 9);
    });
  });
});
