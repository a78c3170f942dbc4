// Paces the frame loop: the animation advances every display frame by the
// time since the last one (at most 0.1 s, so a stall never makes it jump),
// while drawing happens only once 33 ms of frames have accumulated.

export const MAX_STEP_SECONDS = 0.1;
export const DRAW_INTERVAL_MS = 33;

export interface FrameStep {
  /** Seconds to advance the animation by. */
  delta: number;
  draw: boolean;
}

export class FramePacer {
  private last: number;
  private accumulated = 0;

  constructor(now: number) {
    this.last = now;
  }

  tick(time: number): FrameStep {
    // A frame's timestamp can precede the moment the loop was (re)started.
    const delta = Math.min(Math.max(0, (time - this.last) / 1000), MAX_STEP_SECONDS);
    this.last = Math.max(this.last, time);
    this.accumulated += delta * 1000;
    if (this.accumulated < DRAW_INTERVAL_MS) return { delta, draw: false };
    this.accumulated %= DRAW_INTERVAL_MS;
    return { delta, draw: true };
  }

  /** After a pause: count from now, with nothing accumulated. */
  resume(now: number): void {
    this.last = now;
    this.accumulated = 0;
  }
}
