// The speech bubble's life cycle for the notice on show: typing, shown,
// fading, then `dismiss`. It is keyed on the notice's id, so a repeated
// report of the same notice changes nothing, and another notice starts from
// the reset. While the bubble is not on show (mini mode, hidden page) the
// notice waits untimed and starts afresh once it is shown again.
import type { Notice, NoticeType } from '../../shared/stores/notice-queue';
import { createListeners, createOneTimer, realTimers, type Timers } from '../timers';
import { shownCharacters } from './notice-text';
import { CHARACTER_MS, speechTimes, type SpeechTimes } from './speech-timing';

export type SpeechPhase = 'typing' | 'shown' | 'fading';

/** What the bubble draws; a new object whenever anything in it changes. */
export interface SpeechView {
  id: string;
  type: NoticeType;
  characters: readonly string[];
  /** The whole text the bubble ends up showing (after any cut). */
  text: string;
  revealed: number;
  phase: SpeechPhase;
}

type State =
  | { kind: 'idle' }
  | { kind: 'waiting'; notice: Notice; characters: string[] }
  | { kind: 'on-show'; view: SpeechView; times: SpeechTimes; startedAt: number; cut: boolean };

export interface SpeechLifeCycleOptions {
  /** The notice queue's `dismiss`. */
  dismiss(): void;
  timers?: Timers;
  /** Read when a notice starts: then the text shows whole at once. */
  reducedMotion?: () => boolean;
  log?: (message: string) => void;
  /**
   * Called as the fade starts, for a notice whose whole text stood in view
   * for READ_AFTER_TYPED_MS or more: the one moment the user can have read it.
   */
  onRead?(noticeId: string): void;
}

export interface SpeechLifeCycle {
  setNotice(notice: Notice | null): void;
  /** Whether the bubble can be seen: the full pet is shown and the page is visible. */
  setOnShow(onShow: boolean): void;
  view(): SpeechView | null;
  subscribe(listener: () => void): () => void;
  stop(): void;
}

export function createSpeechLifeCycle(options: SpeechLifeCycleOptions): SpeechLifeCycle {
  const timers = options.timers ?? realTimers;
  const reducedMotion = options.reducedMotion ?? (() => false);
  const listeners = createListeners();
  const notify = listeners.notify;
  const timer = createOneTimer(timers);
  let state: State = { kind: 'idle' };
  let onShow = false;

  /** Runs `step` at `at` ms after the notice started. */
  const scheduleAt = (at: number, step: () => void) => {
    if (state.kind !== 'on-show') return;
    timer.start(Math.max(0, state.startedAt + at - timers.now()), step);
  };

  const update = (view: SpeechView) => {
    if (state.kind !== 'on-show') return;
    state = { ...state, view };
    notify();
  };

  const typeNext = () => {
    if (state.kind !== 'on-show') return;
    const { view } = state;
    const revealed = view.revealed + 1;
    const done = revealed >= view.characters.length;
    update({ ...view, revealed, phase: done ? 'shown' : 'typing' });
    if (done) scheduleAt(state.times.fadeAt, fade);
    else scheduleAt((revealed + 1) * CHARACTER_MS, typeNext);
  };

  const fade = () => {
    if (state.kind !== 'on-show') return;
    if (!state.cut) options.onRead?.(state.view.id);
    update({ ...state.view, revealed: state.view.characters.length, phase: 'fading' });
    scheduleAt(state.times.dismissAt, () => options.dismiss());
  };

  const start = (notice: Notice, characters: string[]) => {
    const whole = reducedMotion() || characters.length === 0;
    const view: SpeechView = {
      id: notice.id,
      type: notice.type,
      characters,
      text: characters.join(''),
      revealed: whole ? characters.length : 0,
      phase: whole ? 'shown' : 'typing',
    };
    state = { kind: 'on-show', view, times: speechTimes(characters.length), startedAt: timers.now(), cut: view.text !== notice.text };
    if (whole) scheduleAt(state.times.fadeAt, fade);
    else scheduleAt(CHARACTER_MS, typeNext);
  };

  const enter = (notice: Notice, characters: string[]) => {
    timer.cancel();
    if (onShow) start(notice, characters);
    else state = { kind: 'waiting', notice, characters };
    notify();
  };

  const currentNotice = (): { notice: Notice; characters: string[] } | null => {
    if (state.kind === 'waiting') return state;
    if (state.kind === 'on-show') {
      const { view } = state;
      return { notice: { id: view.id, text: view.text, type: view.type }, characters: [...view.characters] };
    }
    return null;
  };

  return {
    setNotice(notice) {
      const current = currentNotice();
      if (notice === null) {
        if (current === null) return;
        timer.cancel();
        state = { kind: 'idle' };
        notify();
        return;
      }
      if (current?.notice.id === notice.id) return;
      enter(notice, shownCharacters(notice.text, options.log));
    },
    setOnShow(next) {
      if (next === onShow) return;
      onShow = next;
      const current = currentNotice();
      if (current !== null) enter(current.notice, current.characters);
    },
    view: () => (state.kind === 'on-show' ? state.view : null),
    subscribe: listeners.subscribe,
    stop() {
      timer.cancel();
      listeners.clear();
    },
  };
}
