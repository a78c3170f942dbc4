// The notices the speech bubble shows one at a time: one on show, up to ten
// waiting. A text accepted in the last 5000 ms is not accepted again. An
// accepted notice then passes the gate (notice-gate.ts): while it is open the
// notice sounds at once, even when it has to wait; otherwise it may queue
// silently, wait in the held list, or be dropped.
import { create } from 'zustand';
import {
  admission,
  gateState,
  isKept,
  MAX_HELD,
  MAX_RELEASED_ONE_BY_ONE,
  releaseSummaryText,
  releaseTone,
  type GateState,
  type NoticeKind,
} from './notice-gate';

export type NoticeType = 'info' | 'warn' | 'success';
export type { NoticeKind } from './notice-gate';

export interface Notice {
  id: string;
  text: string;
  type: NoticeType;
}

interface HeldNotice {
  notice: Notice;
  kind: NoticeKind;
}

type HoldableKind = Exclude<NoticeKind, 'chatter'>;

/** Held notices pushed out of the full list: counted for the summary, and their worst tone kept. */
type Overflow = Record<HoldableKind, { count: number; types: NoticeType[] }>;

export interface NoticeQueueState {
  current: Notice | null;
  queue: Notice[];
  gate: GateState;
  /** Notices the gate holds back, oldest first, at most MAX_HELD. */
  held: Notice[];
  push(text: string, type?: NoticeType, kind?: NoticeKind): void;
  dismiss(): void;
  /** Drops the notice on show and every waiting one. */
  clear(): void;
  /** Another program covers the pet: nothing may be shown. */
  setHeld(held: boolean): void;
  /** The user asked not to be disturbed. */
  setQuiet(quiet: boolean): void;
}

export const DUPLICATE_WINDOW_MS = 5000;
export const MAX_WAITING = 10;

export type NoticeTone = (type: NoticeType) => void;
/** Told of every accepted notice the history keeps, whatever the gate does with it. */
export type NoticeRecorder = (notice: Notice) => void;

let playTone: NoticeTone = () => {};
let record: NoticeRecorder = () => {};

/** The tone player registers itself here; it is called for every notice that sounds. */
export function setNoticeTone(tone: NoticeTone): void {
  playTone = tone;
}

export function setNoticeRecorder(recorder: NoticeRecorder): void {
  record = recorder;
}

// Neither a silent speaker nor a broken history may keep a notice from showing.
const sound = (type: NoticeType) => {
  try {
    playTone(type);
  } catch {
    // shown without its tone
  }
};
const keep = (notice: Notice) => {
  try {
    record(notice);
  } catch (error) {
    console.warn('notice history:', error);
  }
};

const emptyOverflow = (): Overflow => ({ urgent: { count: 0, types: [] }, normal: { count: 0, types: [] } });

export const createNoticeQueue = (now: () => number = Date.now) => {
  let lastId = 0;
  const recent: { text: string; at: number }[] = [];
  let heldNotices: HeldNotice[] = [];
  let overflow = emptyOverflow();
  let held = false;
  let quiet = false;

  const accept = (text: string): boolean => {
    const time = now();
    while (recent.length > 0 && time - recent[0].at > DUPLICATE_WINDOW_MS) recent.shift();
    if (recent.some((entry) => entry.text === text)) return false;
    recent.push({ text, at: time });
    return true;
  };

  return create<NoticeQueueState>()((set, get) => {
    const enqueue = (notice: Notice) => {
      const { current, queue } = get();
      if (current === null) set({ current: notice });
      else set({ queue: [...queue.slice(queue.length >= MAX_WAITING ? 1 : 0), notice] });
    };

    const hold = (notice: Notice, kind: HoldableKind) => {
      if (heldNotices.length >= MAX_HELD) {
        const [oldest] = heldNotices;
        const spill = overflow[oldest.kind as HoldableKind];
        spill.count += 1;
        spill.types.push(oldest.notice.type);
        spill.types = [releaseTone(spill.types)];
        heldNotices = heldNotices.slice(1);
      }
      heldNotices = [...heldNotices, { notice, kind }];
      set({ held: heldNotices.map((entry) => entry.notice) });
    };

    // Lets out what the gate's new state admits: in order when few, else as one summary.
    const release = () => {
      const state = gateState(held, quiet);
      const admitted = heldNotices.filter((entry) => admission(entry.kind, state) !== 'hold');
      const spilled = (['urgent', 'normal'] as const).filter((kind) => admission(kind, state) !== 'hold');
      const count = admitted.length + spilled.reduce((sum, kind) => sum + overflow[kind].count, 0);
      if (count === 0) return;
      const types = [...admitted.map((entry) => entry.notice.type), ...spilled.flatMap((kind) => overflow[kind].types)];
      heldNotices = heldNotices.filter((entry) => !admitted.includes(entry));
      for (const kind of spilled) overflow[kind] = { count: 0, types: [] };
      set({ held: heldNotices.map((entry) => entry.notice) });
      if (state === 'open') sound(releaseTone(types));
      if (count <= MAX_RELEASED_ONE_BY_ONE) for (const entry of admitted) enqueue(entry.notice);
      else enqueue({ id: `n${++lastId}`, text: releaseSummaryText(count), type: 'info' });
    };

    const setGate = (next: { held?: boolean; quiet?: boolean }) => {
      held = next.held ?? held;
      quiet = next.quiet ?? quiet;
      const gate = gateState(held, quiet);
      if (gate === get().gate) return;
      set({ gate });
      release();
    };

    return {
      current: null,
      queue: [],
      gate: 'open',
      held: [],
      push: (text, type = 'info', kind = 'normal') => {
        if (!accept(text)) return;
        const verdict = admission(kind, get().gate);
        if (verdict === 'drop') return;
        const notice: Notice = { id: `n${++lastId}`, text, type };
        if (isKept(kind)) keep(notice);
        if (verdict === 'hold') return hold(notice, kind as HoldableKind);
        if (verdict === 'sound') sound(type);
        enqueue(notice);
      },
      dismiss: () => {
        const [next = null, ...rest] = get().queue;
        set({ current: next, queue: rest });
      },
      clear: () => set({ current: null, queue: [] }),
      setHeld: (next) => setGate({ held: next }),
      setQuiet: (next) => setGate({ quiet: next }),
    };
  });
};

export const useNoticeQueue = createNoticeQueue();

/** Runs `run` once the gate is open: at once if it is. Returns what cancels a wait. */
export function whenGateOpen(queue: Pick<typeof useNoticeQueue, 'getState' | 'subscribe'>, run: () => void): () => void {
  if (queue.getState().gate === 'open') {
    run();
    return () => {};
  }
  const stop = queue.subscribe((state) => {
    if (state.gate !== 'open') return;
    stop();
    run();
  });
  return stop;
}
