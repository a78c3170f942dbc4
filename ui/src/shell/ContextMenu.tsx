// The pet's menu at the pointer. Every item acts, then the page-wide click
// handler closes the menu.
import { hidePet, panelActions, setMode, signOutNow } from './app-actions';
import type { Point } from './geometry';
import type { HoverHandlers } from './hover-handlers';
import type { PanelName } from './shell-store';
import { openWebConsole } from '../shared/api/web-console';

const PANEL_ITEMS: [string, PanelName][] = [
  ['任务面板', 'tasks'],
  ['AI 对话', 'chat'],
  ['今日简报', 'briefing'],
  ['每日站会', 'checkin'],
  ['设置', 'settings'],
];

export function ContextMenu({ offset, hoverHandlers }: { offset: Point; hoverHandlers: HoverHandlers }) {
  return (
    <div className="context-menu" role="menu" style={{ left: offset.x, top: offset.y }} data-testid="context-menu" {...hoverHandlers}>
      {PANEL_ITEMS.map(([label, name]) => (
        <button key={name} type="button" role="menuitem" onClick={() => panelActions.toggle(name)}>
          {label}
        </button>
      ))}
      <button type="button" role="menuitem" onClick={() => void openWebConsole()}>
        控制后台
      </button>
      <div className="context-menu__divider" role="separator" />
      <button type="button" role="menuitem" onClick={() => setMode('mini')}>
        迷你模式
      </button>
      <button type="button" role="menuitem" onClick={hidePet}>
        隐藏宠物
      </button>
      <button type="button" role="menuitem" className="context-menu__danger" onClick={() => void signOutNow()}>
        切换用户
      </button>
    </div>
  );
}
