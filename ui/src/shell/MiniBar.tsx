// The collapsed pet: a breathing tab at the screen edge that expands under
// the pointer and brings the full pet back when pressed.
import { useEffect, useMemo, useRef, useState } from 'react';
import { usePageVisible } from '../bubbles/page-visibility';
import { prefersReducedMotion } from '../bubbles/reduced-motion';
import { onCursorPet } from './cursor-events';
import { useNoticeQueue } from '../shared/stores/notice-queue';
import { useTaskStore } from '../shared/stores/task-store';
import { useQuietStore } from '../shared/quiet/quiet-watch';
import { unreadCount, unreadLabel, useNoticeHistory } from '../shared/stores/notice-history';
import { setMode } from './app-actions';
import { MINI_BAR, miniBarPlace } from './pet-area';
import { PET_SIZES } from './geometry';
import { createMiniBarHover, miniBarColour, openTaskCount } from './mini-bar-logic';
import { CALM_BREATH, URGENT_BREATH, startBreathing } from './breathing';
import { useShellStore } from './shell-store';

// The unread count's bottom edge below the bar's centre: 11 px inside the
// expanded tab's bottom (88 px tall, centred), where it stood in the tab's column.
const MINI_BAR_UNREAD_BOTTOM = 33;

const timers = {
  setTimeout: (callback: () => void, ms: number) => window.setTimeout(callback, ms),
  clearTimeout: (handle: unknown) => window.clearTimeout(handle as number),
};

export function MiniBar() {
  const { position, size } = useShellStore();
  const count = useTaskStore((state) => openTaskCount(state.tasks));
  const overdue = useTaskStore((state) => state.overdueCount);
  const noticeOnShow = useNoticeQueue((state) => state.current !== null);
  const unread = useNoticeHistory((state) => unreadCount(state.entries));
  const quiet = useQuietStore((state) => state.quiet);
  const [expanded, setExpanded] = useState(false);
  const hover = useMemo(() => createMiniBarHover(setExpanded, timers), []);

  useEffect(() => {
    const stopCursor = onCursorPet((inside) => (inside ? hover.enter() : hover.leave()));
    return () => {
      stopCursor();
      hover.dispose();
    };
  }, [hover]);

  const view = { width: window.innerWidth, height: window.innerHeight };
  const place = miniBarPlace(position, PET_SIZES[size].canvas, view);
  const colour = miniBarColour(overdue, noticeOnShow);
  const tab = useRef<HTMLSpanElement>(null);
  // A hidden window shows nothing, so the tab's timer stops with it.
  const pageVisible = usePageVisible();

  useEffect(() => {
    if (expanded || !pageVisible || !tab.current) return;
    return startBreathing(tab.current, colour === 'red' ? URGENT_BREATH : CALM_BREATH, timers, prefersReducedMotion());
  }, [expanded, colour, pageVisible]);
  const name = `桌面宠物收纳栏，${count} 个进行中任务${unread > 0 ? `，${unreadLabel(unread)} 条未读` : ''}`;
  const showUnread = expanded && unread > 0;
  return (
    <>
      <button
        type="button"
        className={`mini-bar mini-bar--${place.side} mini-bar--${colour}${expanded ? ' mini-bar--expanded' : ''}${showUnread ? ' mini-bar--unread' : ''}`}
        style={{ top: place.centreY - MINI_BAR.height / 2 }}
        title={`点击展开 · ${count} 个进行中`}
        aria-label={name}
        data-testid="mini-bar"
        onPointerEnter={() => hover.enter()}
        onPointerLeave={() => hover.leave()}
        onClick={() => setMode('full')}
      >
        <span className="mini-bar__tab" ref={tab}>
          {quiet && <span className="mini-bar__quiet" data-testid="quiet-mark">🔕</span>}
          {expanded ? (
            <>
              <span className="mini-bar__icon">🐾</span>
              <span className="mini-bar__badge">{count}</span>
            </>
          ) : (
            unread > 0 && <span className="mini-bar__dot" />
          )}
        </span>
      </button>
      {/* Drawn over the tab but outside the button: the button's visible text
          is then its task count alone, which its name holds word for word
          (speech input users say what they see), while the name still tells
          the unread count. Presses fall through to the button. */}
      {showUnread && (
        <span
          className={`mini-bar__unread mini-bar__unread--${place.side} mini-bar--${colour}`}
          style={{ top: place.centreY + MINI_BAR_UNREAD_BOTTOM }}
          aria-hidden="true"
        >
          🔔 {unreadLabel(unread)}
        </span>
      )}
    </>
  );
}
