// The pet's menu at the pointer. Every item acts, then the page-wide click
// handler closes the menu. Its size is measured once laid out, so the area
// that takes clicks covers every item, however many the state adds.
import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { dndActions } from '../shared/quiet/page-quiet';
import { useQuietStore } from '../shared/quiet/quiet-watch';
import { unreadCount, unreadLabel, useNoticeHistory } from '../shared/stores/notice-history';
import { hidePet, panelActions, setMode, signOutNow } from './app-actions';
import type { Point } from './geometry';
import { menuBeside, menuOffset } from './placement';
import { menuItemAfterKey } from './pet-keys';
import type { HoverHandlers } from './hover-handlers';
import { useShellStore, type PanelName } from './shell-store';
import { openWebConsole } from '../shared/api/web-console';

const PANEL_ITEMS: [string, PanelName][] = [
  ['任务面板', 'tasks'],
  ['AI 对话', 'chat'],
  ['今日简报', 'briefing'],
  ['每日站会', 'checkin'],
  ['设置', 'settings'],
];

export function ContextMenu({ offset, hoverHandlers }: { offset: Point; hoverHandlers: HoverHandlers }) {
  const quiet = useQuietStore((state) => state.quiet);
  const unread = useNoticeHistory((state) => unreadCount(state.entries));
  const element = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const menu = element.current;
    if (!menu) return;
    const size = { w: menu.offsetWidth, h: menu.offsetHeight };
    const { position, menu: at, menuKeepClear } = useShellStore.getState();
    if (at === null) return;
    // Laid out larger than first thought: moved back inside the window, or
    // beside the pet again when a key opened it.
    const view = { width: window.innerWidth, height: window.innerHeight };
    const inside = menuKeepClear
      ? menuBeside(menuKeepClear, position, view, size)
      : menuOffset({ x: position.x + at.x, y: position.y + at.y }, position, view, size);
    useShellStore.setState({ menuSize: size, menu: inside.x === at.x && inside.y === at.y ? at : inside });
  }, [quiet, unread > 0]);

  // Opened by a key or a press on the pet: the first item takes focus, so the
  // arrows can go on from there.
  useEffect(() => {
    element.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus();
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const items = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="menuitem"]')];
    const next = menuItemAfterKey(event.key, items.indexOf(document.activeElement as HTMLElement), items.length);
    if (next === null) return;
    event.preventDefault();
    items[next].focus();
  };

  return (
    <div ref={element} className="context-menu" role="menu" aria-label="宠物菜单" style={{ left: offset.x, top: offset.y }} data-testid="context-menu" onKeyDown={onKeyDown} {...hoverHandlers}>
      {PANEL_ITEMS.map(([label, name]) => (
        <button key={name} type="button" role="menuitem" onClick={() => panelActions.toggle(name)}>
          {label}
        </button>
      ))}
      <button type="button" role="menuitem" onClick={() => panelActions.toggle('history')}>
        消息记录{unread > 0 && ` (${unreadLabel(unread)})`}
      </button>
      <button type="button" role="menuitem" onClick={() => void openWebConsole()}>
        控制后台
      </button>
      <div className="context-menu__divider" role="separator" />
      {quiet ? (
        <button type="button" role="menuitem" onClick={dndActions['dnd-off']}>
          🔔 恢复提醒
        </button>
      ) : (
        <>
          <button type="button" role="menuitem" onClick={dndActions['dnd-1h']}>
            🔕 免打扰 1 小时
          </button>
          <button type="button" role="menuitem" onClick={dndActions['dnd-tomorrow']}>
            🔕 免打扰到明早 8:00
          </button>
        </>
      )}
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
