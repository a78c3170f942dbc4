// The seven-day chart: day columns from today's local midnight, one bar per
// started, estimated, open task, rows packed first fit, and the today line.
// Positions count local calendar days, so a week with a clock change keeps
// seven different dates and bars on their day boundaries.
import type { Task } from '../../shared/api/records';
import { instantField, numberField, textField } from '../../shared/tasks/task-fields';
import { statusInfo } from '../../shared/tasks/vocabulary';
import { addLocalDays, dayNumber, fractionOfDay } from './local-days';
import { packRows } from './row-packing';

export const DAYS = 7;
export const MIN_BAR_WIDTH = (100 / DAYS) * 0.5;
export const ROW_PITCH_PX = 24;
export const BAR_OFFSET_PX = 2;
export const BAR_HEIGHT_PX = 20;
export const MIN_AREA_PX = 28;
export const MAX_AREA_PX = 180;

const WEEKDAYS = ['日', '一', '二', '三', '四', '五', '六'];

export type GanttFilter = 'mine' | 'all';

export interface DayColumn {
  /** Local midnight that starts the day. */
  time: number;
  /** "<month>/<day>" without leading zeros. */
  label: string;
  weekday: string;
  today: boolean;
  weekend: boolean;
}

export interface GanttBar {
  taskId: string;
  title: string;
  status: string;
  /** The status colour, null for a status outside the table. */
  colour: string | null;
  /** Percent of the window. */
  left: number;
  width: number;
  mine: boolean;
  overdue: boolean;
  row: number;
  topPx: number;
}

export interface GanttChart {
  columns: DayColumn[];
  bars: GanttBar[];
  rowCount: number;
  areaHeightPx: number;
  /** Percent of the window, held between 0 and 100. */
  todayLine: number;
}

export function dayColumns(now: number): DayColumn[] {
  return Array.from({ length: DAYS }, (_unused, i) => {
    const time = addLocalDays(now, i);
    const date = new Date(time);
    const weekday = date.getDay();
    return {
      time,
      label: `${date.getMonth() + 1}/${date.getDate()}`,
      weekday: WEEKDAYS[weekday],
      today: i === 0,
      weekend: weekday === 0 || weekday === 6,
    };
  });
}

export interface ChartInput {
  tasks: readonly Task[];
  filter: GanttFilter;
  /** The signed-in user's id, null when nobody is signed in. */
  userId: string | null;
  now: number;
}

type UnplacedBar = Omit<GanttBar, 'row' | 'topPx'>;

/** The bars before packing, in task order; tasks that cannot be placed are left out. */
export function chooseBars({ tasks, filter, userId, now }: ChartInput): UnplacedBar[] {
  const today = dayNumber(now);
  const bars: UnplacedBar[] = [];
  for (const task of tasks) {
    if (task.status === 'DONE') continue;
    const assignee = task.assigneeId;
    if (filter === 'mine' && userId !== null && assignee !== userId) continue;
    const estimate = numberField(task.estimatedDays);
    const started = instantField(task.startedAt);
    if (estimate === null || estimate <= 0 || started === null) continue;

    const startDay = dayNumber(started);
    const endDay = startDay + Math.ceil(estimate);
    if (endDay <= today || startDay >= today + DAYS) continue;
    const shownStart = Math.max(startDay, today) - today;
    const shownEnd = Math.min(endDay, today + DAYS) - today;
    const due = instantField(task.dueDate);
    const status = textField(task.status);
    bars.push({
      taskId: textField(task.id),
      title: textField(task.title),
      status,
      colour: statusInfo(status)?.colour ?? null,
      left: (shownStart / DAYS) * 100,
      width: Math.max(((shownEnd - shownStart) / DAYS) * 100, MIN_BAR_WIDTH),
      mine: userId !== null && assignee === userId,
      overdue: due !== null && due < now,
    });
  }
  return bars;
}

export function ganttChart(input: ChartInput): GanttChart {
  const unplaced = chooseBars(input);
  const { rows, rowCount } = packRows(unplaced);
  const bars = unplaced.map((bar, i) => ({ ...bar, row: rows[i], topPx: rows[i] * ROW_PITCH_PX + BAR_OFFSET_PX }));
  return {
    columns: dayColumns(input.now),
    bars,
    rowCount,
    areaHeightPx: Math.max(MIN_AREA_PX, rowCount * ROW_PITCH_PX + 4),
    todayLine: Math.min(100, Math.max(0, (fractionOfDay(input.now) / DAYS) * 100)),
  };
}
