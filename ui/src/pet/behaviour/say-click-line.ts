// The line vu says on a single click: one of its mood's lines (with the
// manager additions), pushed as an info notice of the kind `chatter`.
import { useNoticeQueue, type NoticeQueueState } from '../../shared/stores/notice-queue';
import { usePetStateStore, type PetState } from '../../shared/stores/pet-state-store';
import { useUserStore, type UserState } from '../../shared/stores/user-store';
import { clickLinesFor, pickClickLine } from './click-lines';

interface Readable<T> {
  getState(): T;
}

export interface ClickLineSources {
  pet: Readable<Pick<PetState, 'mood'>>;
  user: Readable<Pick<UserState, 'user'>>;
  notices: Readable<Pick<NoticeQueueState, 'push'>>;
}

const APP_SOURCES: ClickLineSources = { pet: usePetStateStore, user: useUserStore, notices: useNoticeQueue };

export function sayClickLine(sources: ClickLineSources = APP_SOURCES, random: () => number = Math.random): void {
  const lines = clickLinesFor(sources.pet.getState().mood, sources.user.getState().user?.levelKey);
  sources.notices.getState().push(pickClickLine(lines, random), 'info', 'chatter');
}
