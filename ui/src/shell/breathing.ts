// The mini tab's breathing: two steps of its colour a cycle, set by a timer.
// A stepped CSS animation cost four times as much CPU: the engine serviced it
// every display frame although its value changed only at each step. Each step
// costs the page and the host a whole frame (about 3 ms of CPU), so a cycle
// has no more steps than it takes to be seen to breathe. The steps are opaque
// colours, not opacity: without DMA-BUF, WebKitGTK lays each update over the
// last, so a tab made more transparent would not get lighter.
import type { Timers } from './press-recogniser';

export interface Breath {
  /** One cycle, in ms. */
  cycleMs: number;
  /** The colour's share at each step, in percent (the rest is white). */
  steps: readonly number[];
}

/** Calm: out and in over 3.6 s, a repaint every 1.8 s. Red (overdue): the same three times as fast. */
export const CALM_BREATH: Breath = { cycleMs: 3600, steps: [60, 100] };
export const URGENT_BREATH: Breath = { cycleMs: 1200, steps: [60, 100] };

/** Sets `--breath-mix` on `element` at each step until stopped, which gives it full colour again; with reduced motion it stays at full colour. */
export function startBreathing(element: HTMLElement, breath: Breath, timers: Timers, reducedMotion: boolean): () => void {
  const show = (mix: number) => element.style.setProperty('--breath-mix', `${mix}%`);
  if (reducedMotion) {
    show(100);
    return () => {};
  }
  const stepMs = breath.cycleMs / breath.steps.length;
  let step = 0;
  let handle: unknown = null;
  const next = () => {
    show(breath.steps[step]);
    step = (step + 1) % breath.steps.length;
    handle = timers.setTimeout(next, stepMs);
  };
  next();
  return () => {
    if (handle !== null) timers.clearTimeout(handle);
    handle = null;
    element.style.removeProperty('--breath-mix');
  };
}
