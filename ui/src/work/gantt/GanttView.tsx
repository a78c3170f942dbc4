// The seven-day chart of running tasks, the user's own ("我的", chosen afresh
// at each showing) or everybody's ("全部"). It redraws every minute so the
// today line moves and the days roll over at local midnight.
import { useEffect, useMemo, useState } from 'react';
import { useStore } from 'zustand';
import { endpoints } from '../../shared/api/endpoints';
import type { Task } from '../../shared/api/records';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { createAllTasksLoader, type AllTasksLoader } from './all-tasks-loader';
import { BarsArea } from './BarsArea';
import { ganttChart, type GanttFilter } from './gantt-model';
import './gantt.css';

export const REDRAW_MS = 60000;

export interface GanttViewProps {
  listAllTasks?: () => Promise<Task[]>;
  now?: () => number;
}

const FILTERS: [GanttFilter, string][] = [
  ['mine', '我的'],
  ['all', '全部'],
];

function useMinuteClock(now: () => number): number {
  const [time, setTime] = useState(now);
  useEffect(() => {
    const timer = setInterval(() => setTime(now()), REDRAW_MS);
    return () => clearInterval(timer);
  }, [now]);
  return time;
}

export function GanttView({ listAllTasks = endpoints.listAllTasks, now = Date.now }: GanttViewProps) {
  // Made in the effect so a remount (strict mode runs effects twice) gets a live loader.
  const [loader, setLoader] = useState<AllTasksLoader | null>(null);
  useEffect(() => {
    const showing = createAllTasksLoader(listAllTasks);
    setLoader(showing);
    return () => showing.end();
  }, [listAllTasks]);
  return loader ? <GanttContent loader={loader} now={now} /> : null;
}

function GanttContent({ loader, now }: { loader: AllTasksLoader; now: () => number }) {
  const [filter, setFilter] = useState<GanttFilter>('mine');
  const all = useStore(loader.store);
  const myTasks = useTaskStore((state) => state.tasks);
  const userId = useUserStore((state) => state.user?.id ?? null);
  const time = useMinuteClock(now);

  const chart = useMemo(
    () => ganttChart({ tasks: filter === 'all' ? all.tasks : myTasks, filter, userId, now: time }),
    [filter, all.tasks, myTasks, userId, time],
  );

  const choose = (next: GanttFilter) => {
    setFilter(next);
    if (next === 'all') loader.request();
  };

  return (
    <section className="gantt" aria-label="甘特图">
      <header className="gantt__header">
        <h4>甘特图</h4>
        <div className="gantt__filters" role="group" aria-label="范围">
          {FILTERS.map(([name, label]) => (
            <button key={name} type="button" aria-pressed={filter === name} onClick={() => choose(name)}>
              {label}
            </button>
          ))}
        </div>
      </header>
      {filter === 'all' && all.error !== null && (
        <div className="gantt__error" role="status">
          <span>加载失败: {all.error}</span>
          <button type="button" onClick={() => loader.request()}>
            重试
          </button>
        </div>
      )}
      <div className="gantt__days">
        {chart.columns.map((column) => (
          <div
            key={column.time}
            className={`gantt__day${column.today ? ' gantt__day--today' : ''}${column.weekend ? ' gantt__day--weekend' : ''}`}
          >
            <span>{column.label}</span>
            <span className="gantt__weekday">{column.weekday}</span>
          </div>
        ))}
      </div>
      <BarsArea chart={chart} />
    </section>
  );
}
