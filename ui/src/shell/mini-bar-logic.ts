// The mini bar's behaviour outside its view: expand at once, collapse 600 ms
// after the pointer left; and the switch to the full pet when a notice
// becomes the one on show in mini mode.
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

interface ModeSource {
  getState(): { mode: 'mini' | 'full'; setMode(mode: 'mini' | 'full'): void };
}

/**
 * Brings the full pet when another notice becomes the one on show while the
 * mode is `mini`; the one on show when the mode became `mini` does not count.
 * It watches for the page's whole life, not only while the bar is mounted: a
 * notice that comes on show in the same turn as the bar appears (the held
 * notices let out when the pet comes back from another program's full
 * screen) does so before the bar's effects run.
 */
export function showFullPetOnNewNotice(notices: NoticeSource, pet: ModeSource): () => void {
  return notices.subscribe((state, previous) => {
    if (state.current === null || state.current.id === previous.current?.id) return;
    if (pet.getState().mode === 'mini') pet.getState().setMode('full');
  });
}

export type MiniBarColour = 'red' | 'orange' | 'green';

export function miniBarColour(overdueCount: number, noticeOnShow: boolean): MiniBarColour {
  if (overdueCount > 0) return 'red';
  return noticeOnShow ? 'orange' : 'green';
}

export const openTaskCount = (tasks: readonly Task[]) => tasks.filter((task) => task.status !== 'DONE').length;
