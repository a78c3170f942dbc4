// The chart's scrolling area: day column backgrounds, the today line and the
// bars. Only the rows in view (and a few around them) are drawn, so a chart
// of thousands of bars paints as fast as a short one.
import { useState } from 'react';
import { BAR_HEIGHT_PX, MAX_AREA_PX, ROW_PITCH_PX, type GanttBar, type GanttChart } from './gantt-model';

const SPARE_ROWS = 4;

export const barTooltip = (bar: GanttBar) => `${bar.title} (${bar.status})`;

export function BarsArea({ chart }: { chart: GanttChart }) {
  const [scrollTop, setScrollTop] = useState(0);
  const firstRow = Math.floor(scrollTop / ROW_PITCH_PX) - SPARE_ROWS;
  const lastRow = Math.ceil((scrollTop + MAX_AREA_PX) / ROW_PITCH_PX) + SPARE_ROWS;
  const visible = chart.bars.filter((bar) => bar.row >= firstRow && bar.row <= lastRow);

  return (
    <div className="gantt__scroll" style={{ maxHeight: MAX_AREA_PX }} onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}>
      <div className="gantt__area" style={{ height: chart.areaHeightPx }}>
        {chart.columns.map((column) => (
          <div
            key={column.time}
            className={`gantt__column${column.today ? ' gantt__column--today' : ''}${column.weekend ? ' gantt__column--weekend' : ''}`}
          />
        ))}
        <div className="gantt__today-line" style={{ left: `${chart.todayLine}%` }} aria-hidden="true" />
        {chart.bars.length === 0 && <div className="gantt__empty">暂无进行中的任务</div>}
        {visible.map((bar) => (
          <div
            key={bar.taskId}
            role="img"
            aria-label={barTooltip(bar)}
            title={barTooltip(bar)}
            className={`gantt__bar${bar.mine ? ' gantt__bar--mine' : ''}${bar.overdue ? ' gantt__bar--overdue' : ''}`}
            style={{
              left: `${bar.left}%`,
              width: `${bar.width}%`,
              top: bar.topPx,
              height: BAR_HEIGHT_PX,
              ...(bar.colour ? { '--bar-colour': bar.colour } : {}),
            }}
          >
            <span className="gantt__bar-title">{bar.title}</span>
          </div>
        ))}
      </div>
    </div>
  );
}
