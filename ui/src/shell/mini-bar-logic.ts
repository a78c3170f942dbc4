// The mini bar's behaviour outside its view: expand at once, collapse 600 ms
// after the pointer left; and the switch to the full pet when a notice
// becomes the one on show while the bar is shown.
import type { Notice } from '../shared/stores/notice-queue';
import type { Task } from '../shared/api/records';
import type { Timers } from './press-recogniser';

export const COLLAPSE_DELAY_MS = 600;

export interface MiniBarHover {
  enter(): void;
  leave(): void;
  dispose(): void;
}

export function createMiniBarHover(setExpanded: (expanded: boolean) => void, timers: Timers): MiniBarHover {
  let collapse: unknown = null;
  const cancel = () => {
    if (collapse !== null) timers.clearTimeout(collapse);
    collapse = null;
  };
  return {
    enter() {
      cancel();
      setExpanded(true);
    },
    leave() {
      cancel();
      collapse = timers.setTimeout(() => {
        collapse = null;
        setExpanded(false);
      }, COLLAPSE_DELAY_MS);
    },
    dispose: cancel,
  };
}

interface NoticeSource {
  subscribe(listener: (state: { current: Notice | null }, previous: { current: Notice | null }) => void): () => void;
}

/** Calls `onNew` when another notice becomes the one on show; the one on show now does not count. */
export function watchNewNotice(notices: NoticeSource, onNew: () => void): () => void {
  return notices.subscribe((state, previous) => {
    if (state.current !== null && state.current.id !== previous.current?.id) onNew();
  });
}

export type MiniBarColour = 'red' | 'orange' | 'green';

export function miniBarColour(overdueCount: number, noticeOnShow: boolean): MiniBarColour {
  if (overdueCount > 0) return 'red';
  return noticeOnShow ? 'orange' : 'green';
}

export const openTaskCount = (tasks: readonly Task[]) => tasks.filter((task) => task.status !== 'DONE').length;
