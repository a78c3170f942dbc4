// The thought cloud over the pet while the assistant answers: it types its
// line, then an ellipsis steps through none, one, two and three dots in one
// 1.5 s cycle. While it is hidden (a notice is on show, or the pet is not)
// its timers stop, and it comes back as it was.
import { characters } from '../speech/notice-text';
import { createListeners, createOneTimer, realTimers, type Timers } from '../timers';
import type { ThoughtCloudKind } from '../../shared/signals';
import { pickAnsweringLine } from './thought-lines';

export const CLOUD_CHARACTER_MS = 55;
export const ELLIPSIS_CYCLE_MS = 1500;
const ELLIPSIS_STEPS = 4;

export interface ThoughtCloudView {
  /** A new number for each cloud, so a replacing cloud is drawn anew. */
  cloud: number;
  characters: readonly string[];
  revealed: number;
  /** 0 to 3 once the line is typed. */
  dots: number;
}

export interface ThoughtCloudOptions {
  random?: () => number;
  timers?: Timers;
  /** Read when a cloud appears: then the line shows whole and the ellipsis stands still. */
  reducedMotion?: () => boolean;
}

export interface ThoughtCloud {
  receive(kind: ThoughtCloudKind): void;
  setHidden(hidden: boolean): void;
  /** The cloud to draw, or null when there is none or it is hidden. */
  view(): ThoughtCloudView | null;
  subscribe(listener: () => void): () => void;
  stop(): void;
}

export function createThoughtCloud(options: ThoughtCloudOptions = {}): ThoughtCloud {
  const timers = options.timers ?? realTimers;
  const random = options.random ?? Math.random;
  const reducedMotion = options.reducedMotion ?? (() => false);
  const listeners = createListeners();
  const notify = listeners.notify;
  const timer = createOneTimer(timers);
  let cloud: (ThoughtCloudView & { still: boolean }) | null = null;
  let count = 0;
  let hidden = false;

  const step = () => {
    if (cloud === null) return;
    cloud =
      cloud.revealed < cloud.characters.length
        ? { ...cloud, revealed: cloud.revealed + 1 }
        : { ...cloud, dots: (cloud.dots + 1) % ELLIPSIS_STEPS };
    notify();
    schedule();
  };

  const schedule = () => {
    if (cloud === null || hidden || cloud.still || timer.pending) return;
    const typing = cloud.revealed < cloud.characters.length;
    timer.start(typing ? CLOUD_CHARACTER_MS : ELLIPSIS_CYCLE_MS / ELLIPSIS_STEPS, step);
  };

  return {
    receive(kind) {
      timer.cancel();
      if (kind === 'idle') {
        if (cloud === null) return;
        cloud = null;
      } else {
        const line = characters(pickAnsweringLine(random));
        const still = reducedMotion();
        cloud = { cloud: ++count, characters: line, revealed: still ? line.length : 0, dots: still ? 3 : 0, still };
        schedule();
      }
      notify();
    },
    setHidden(next) {
      if (next === hidden) return;
      hidden = next;
      if (hidden) timer.cancel();
      else schedule();
      if (cloud !== null) notify();
    },
    view: () => (hidden || cloud === null ? null : cloud),
    subscribe: listeners.subscribe,
    stop() {
      timer.cancel();
      listeners.clear();
    },
  };
}
