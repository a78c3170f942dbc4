// The notices the speech bubble shows one at a time: one on show, up to ten
// waiting. A text accepted in the last 5000 ms is not accepted again, and an
// accepted notice sounds at once, even when it has to wait.
import { create } from 'zustand';

export type NoticeType = 'info' | 'warn' | 'success';

export interface Notice {
  id: string;
  text: string;
  type: NoticeType;
}

export interface NoticeQueueState {
  current: Notice | null;
  queue: Notice[];
  push(text: string, type?: NoticeType): void;
  dismiss(): void;
  /** Drops the notice on show and every waiting one. */
  clear(): void;
}

export const DUPLICATE_WINDOW_MS = 5000;
export const MAX_WAITING = 10;

export type NoticeTone = (type: NoticeType) => void;

let playTone: NoticeTone = () => {};

/** The tone player registers itself here; it is called for every accepted notice. */
export function setNoticeTone(tone: NoticeTone): void {
  playTone = tone;
}

export const createNoticeQueue = (now: () => number = Date.now) => {
  let lastId = 0;
  const recent: { text: string; at: number }[] = [];

  const accept = (text: string): boolean => {
    const time = now();
    while (recent.length > 0 && time - recent[0].at > DUPLICATE_WINDOW_MS) recent.shift();
    if (recent.some((entry) => entry.text === text)) return false;
    recent.push({ text, at: time });
    return true;
  };

  return create<NoticeQueueState>()((set, get) => ({
    current: null,
    queue: [],
    push: (text, type = 'info') => {
      if (!accept(text)) return;
      try {
        playTone(type);
      } catch {
        // A notice shows even when its tone cannot play.
      }
      const notice: Notice = { id: `n${++lastId}`, text, type };
      const { current, queue } = get();
      if (current === null) set({ current: notice });
      else set({ queue: [...queue.slice(queue.length >= MAX_WAITING ? 1 : 0), notice] });
    },
    dismiss: () => {
      const [next = null, ...rest] = get().queue;
      set({ current: next, queue: rest });
    },
    clear: () => set({ current: null, queue: [] }),
  }));
};

export const useNoticeQueue = createNoticeQueue();
