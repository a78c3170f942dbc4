// The signed-in user's open tasks as cards, in a windowed list: only the
// cards in view are rendered, each measured as it is (an expanded card is
// taller), so thousands of tasks open as fast as a handful. The list reads
// the stores through selectors only, so pet-state writes never reach it.
// Inside a panel the list scrolls with the panel's body, the one scroll area
// there; on its own it scrolls itself.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { usePanelScroller } from '../../shared/panel/panel-scroller';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { isManager } from '../../shared/tasks/vocabulary';
import { countUnestimated, selectListedTasks } from './listed-tasks';
import { pageTaskActions } from './page-task-actions';
import { SyncBadgeLine } from './SyncBadgeLine';
import type { TaskActions } from './task-actions';
import { TaskCard } from './TaskCard';
import './tasks.css';

/** A collapsed card's height before it is measured. */
const CARD_ESTIMATE_PX = 78;
const OVERSCAN = 6;

export interface TaskPanelProps {
  actions?: TaskActions;
}

export function MyTasksPanel({ actions = pageTaskActions }: TaskPanelProps) {
  const userId = useUserStore((state) => state.user?.id ?? null);
  const manager = useUserStore((state) => isManager(state.user?.levelKey));
  if (userId === null) return null;
  return <TaskList userId={userId} manager={manager} actions={actions} />;
}

function TaskList({ userId, manager, actions }: { userId: string; manager: boolean; actions: TaskActions }) {
  const listed = useTaskStore((state) => selectListedTasks(state.tasks, userId));
  const [expandedId, setExpandedId] = useState<string | null>(null);
  const toggle = useCallback((taskId: string) => setExpandedId((current) => (current === taskId ? null : taskId)), []);
  const ownScroller = useRef<HTMLDivElement>(null);
  const rows = useRef<HTMLDivElement>(null);
  const panelBody = usePanelScroller();
  const scrollMargin = useOffsetWithin(rows, panelBody);
  const virtualizer = useVirtualizer({
    count: listed.length,
    getScrollElement: () => panelBody ?? ownScroller.current,
    scrollMargin,
    estimateSize: () => CARD_ESTIMATE_PX,
    getItemKey: (index) => listed[index].id,
    overscan: OVERSCAN,
  });
  const unestimated = countUnestimated(listed);
  // Read again with each store rewrite, not each scroll, so cards in view are not redrawn.
  const now = useMemo(() => new Date(), [listed]);

  return (
    <section className={panelBody ? 'my-tasks my-tasks--in-panel' : 'my-tasks'} aria-label="我的任务">
      <header className="my-tasks__header">
        <h3 className="my-tasks__title">我的任务</h3>
        <span className="my-tasks__count">{listed.length}项</span>
      </header>
      <SyncBadgeLine />
      {unestimated > 0 && <p className="my-tasks__alert">⚠ {unestimated} 个任务未预估工时</p>}
      {listed.length === 0 ? (
        <p className="my-tasks__empty">暂无任务 ✨</p>
      ) : (
        <div className={panelBody ? 'my-tasks__list' : 'my-tasks__scroller'} ref={ownScroller}>
          <div className="my-tasks__rows" ref={rows} style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((item) => {
              const task = listed[item.index];
              return (
                <div
                  key={item.key}
                  className="my-tasks__row"
                  data-index={item.index}
                  ref={virtualizer.measureElement}
                  style={{ transform: `translateY(${item.start - scrollMargin}px)` }}
                >
                  <TaskCard
                    task={task}
                    expanded={task.id === expandedId}
                    manager={manager}
                    now={now}
                    actions={actions}
                    onToggle={toggle}
                  />
                </div>
              );
            })}
          </div>
        </div>
      )}
    </section>
  );
}

/**
 * How far `inner` starts below the top of the scrolling content of `outer`,
 * followed as what lies above it grows or shrinks (a to-estimate row leaves).
 */
function useOffsetWithin(inner: RefObject<HTMLElement | null>, outer: HTMLElement | null): number {
  const [offset, setOffset] = useState(0);
  useLayoutEffect(() => {
    if (!outer) return;
    const measure = () => {
      if (!inner.current) return;
      setOffset(Math.round(inner.current.getBoundingClientRect().top - outer.getBoundingClientRect().top + outer.scrollTop));
    };
    measure();
    const observer = new ResizeObserver(measure);
    for (const child of outer.children) observer.observe(child);
    return () => observer.disconnect();
  }, [inner, outer]);
  return offset;
}
