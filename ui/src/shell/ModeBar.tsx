// Round buttons under the pet, shown while the pointer is over the pet, its
// panel or its menu.
import { panelActions, setMode } from './app-actions';
import type { HoverHandlers } from './hover-handlers';
import { useShellStore } from './shell-store';
import { openWebConsole } from './web-console';

export function ModeBar({ visible, hoverHandlers }: { visible: boolean; hoverHandlers: HoverHandlers }) {
  const openPanel = useShellStore((state) => state.openPanel);
  return (
    <div className={`mode-bar${visible ? ' mode-bar--visible' : ''}`} data-testid="mode-bar" {...hoverHandlers}>
      <button type="button" title="迷你模式" onClick={() => setMode('mini')}>
        ➖
      </button>
      <button
        type="button"
        title="任务面板"
        className={openPanel === 'tasks' ? 'mode-bar__on' : undefined}
        onClick={() => panelActions.toggle('tasks')}
      >
        📋
      </button>
      <button
        type="button"
        title="AI 对话"
        className={openPanel === 'chat' ? 'mode-bar__on' : undefined}
        onClick={() => panelActions.toggle('chat')}
      >
        💬
      </button>
      <button type="button" title="控制后台" onClick={() => openWebConsole()}>
        🌐
      </button>
    </div>
  );
}
