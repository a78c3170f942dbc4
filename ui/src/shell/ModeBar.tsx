// Round buttons under the pet, shown while the pointer is over the pet, its
// panel or its menu. The panel buttons are lit while their panel is open.
import { panelActions, setMode } from './app-actions';
import type { HoverHandlers } from './hover-handlers';
import { useShellStore, type PanelName } from './shell-store';
import { openWebConsole } from '../shared/api/web-console';
import { unreadCount, unreadLabel, useNoticeHistory } from '../shared/stores/notice-history';

const BUTTONS: { title: string; icon: string; panel?: PanelName; act(): void }[] = [
  { title: '迷你模式', icon: '➖', act: () => setMode('mini') },
  { title: '任务面板', icon: '📋', panel: 'tasks', act: () => panelActions.toggle('tasks') },
  { title: 'AI 对话', icon: '💬', panel: 'chat', act: () => panelActions.toggle('chat') },
  { title: '消息记录', icon: '🔔', panel: 'history', act: () => panelActions.toggle('history') },
  { title: '控制后台', icon: '🌐', act: () => void openWebConsole() },
];

export function ModeBar({ visible, hoverHandlers }: { visible: boolean; hoverHandlers: HoverHandlers }) {
  const openPanel = useShellStore((state) => state.openPanel);
  const unread = useNoticeHistory((state) => unreadCount(state.entries));
  return (
    <div className={`mode-bar${visible ? ' mode-bar--visible' : ''}`} data-testid="mode-bar" {...hoverHandlers}>
      {BUTTONS.map(({ title, icon, panel, act }) => (
        <button
          key={title}
          type="button"
          title={title}
          aria-label={panel === 'history' && unread > 0 ? `${title}，${unreadLabel(unread)} 条未读` : title}
          className={panel && openPanel === panel ? 'mode-bar__on' : undefined}
          onClick={act}
        >
          {icon}
          {panel === 'history' && unread > 0 && <span className="mode-bar__count">{unreadLabel(unread)}</span>}
        </button>
      ))}
    </div>
  );
}
