// Texts and measures of one workload row.
import { OVERLOADED_DOING, type WorkloadLevel, type WorkloadRow } from './overview-model';

export const LEVEL_TAGS: Record<WorkloadLevel, string> = {
  idle: '空闲',
  normal: '正常',
  heavy: '较忙',
  overloaded: '过载',
};

export function workloadTooltip(row: WorkloadRow): string {
  const base = `进行中 ${row.doing} · 待办 ${row.todo} · 7天完成 ${row.doneInWeek}`;
  return row.accuracy === null ? base : `${base} · 估时准确率 ${row.accuracy}%`;
}

/** Percent of the track covered from the right: the coloured part is doing ÷ 5, at most all of it. */
export const workloadBarCover = (doing: number): number => 100 - Math.min(1, doing / OVERLOADED_DOING) * 100;
