// Ties a speech life cycle to a notice queue: the queue's `current` drives it
// and its timer calls the queue's `dismiss`.
import type { NoticeQueueState } from '../../shared/stores/notice-queue';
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
}

export function createSpeechBubbleController(queue: NoticeQueueAccess, options: SpeechBubbleControllerOptions = {}): SpeechLifeCycle {
  const lifeCycle = createSpeechLifeCycle({ ...options, dismiss: () => queue.getState().dismiss() });
  lifeCycle.setNotice(queue.getState().current);
  const unsubscribe = queue.subscribe((state) => lifeCycle.setNotice(state.current));
  return {
    ...lifeCycle,
    stop() {
      unsubscribe();
      lifeCycle.stop();
    },
  };
}
