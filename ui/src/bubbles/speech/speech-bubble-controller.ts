// Ties a speech life cycle to a notice queue: the queue's `current` drives it
// and its timer calls the queue's `dismiss`.
import type { Notice, NoticeQueueState } from '../../shared/stores/notice-queue';
import type { Timers } from '../timers';
import { createSpeechLifeCycle, type SpeechLifeCycle } from './speech-life-cycle';

export interface NoticeQueueAccess {
  getState(): Pick<NoticeQueueState, 'current' | 'dismiss'>;
  subscribe(listener: (state: Pick<NoticeQueueState, 'current'>) => void): () => void;
}

export interface SpeechBubbleControllerOptions {
  timers?: Timers;
  reducedMotion?: () => boolean;
  log?: (message: string) => void;
  onRead?(noticeId: string): void;
}

export function createSpeechBubbleController(queue: NoticeQueueAccess, options: SpeechBubbleControllerOptions = {}): SpeechLifeCycle {
  const lifeCycle = createSpeechLifeCycle({ ...options, dismiss: () => queue.getState().dismiss() });
  // Runs inside the queue's `push`; whatever goes wrong here must not reach its caller.
  const follow = (notice: Notice | null) => {
    try {
      lifeCycle.setNotice(notice);
    } catch (error) {
      console.error('speech bubble:', error);
    }
  };
  follow(queue.getState().current);
  const unsubscribe = queue.subscribe((state) => follow(state.current));
  return {
    ...lifeCycle,
    stop() {
      unsubscribe();
      lifeCycle.stop();
    },
  };
}
