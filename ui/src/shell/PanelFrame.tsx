// One panel beside the pet: a bar on top that closes it, and its content.
import { useState, type ReactNode } from 'react';
import { PanelScroller } from '../shared/panel/panel-scroller';
import { panelActions } from './app-actions';
import { PanelErrorBoundary } from './PanelErrorBoundary';
import type { Point } from './geometry';
import type { HoverHandlers } from './hover-handlers';

const TITLES: Record<string, string> = {
  tasks: '任务面板',
  chat: 'AI 对话',
  briefing: '今日简报',
  checkin: '每日站会',
  settings: '设置',
  history: '消息记录',
};
const FIXED_HEIGHT = new Set(['chat', 'briefing']);

export interface PanelFrameProps {
  name: string;
  offset: Point;
  hoverHandlers: HoverHandlers;
  children: ReactNode;
}

export function PanelFrame({ name, offset, hoverHandlers, children }: PanelFrameProps) {
  const [body, setBody] = useState<HTMLDivElement | null>(null);
  return (
    <section
      className={`panel${FIXED_HEIGHT.has(name) ? ' panel--fixed' : ''}`}
      style={{ left: offset.x, top: offset.y }}
      aria-label={TITLES[name]}
      data-testid="panel"
      data-panel={name}
      {...hoverHandlers}
    >
      <button type="button" className="panel__bar" title="关闭" aria-label="关闭" onClick={() => panelActions.close()}>
        <span className="panel__grip" />
      </button>
      <div className="panel__body" ref={setBody}>
        <PanelScroller.Provider value={body}>
          <PanelErrorBoundary key={name}>{children}</PanelErrorBoundary>
        </PanelScroller.Provider>
      </div>
    </section>
  );
}

/** Stands in for a panel whose content comes with its own work. */
export function PanelPlaceholder({ name }: { name: string }) {
  return <p className="panel__placeholder">{TITLES[name] ?? name} · 即将上线</p>;
}
