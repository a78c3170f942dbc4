// Paces the frame loop: the animation advances every display frame by the
// time since the last one (at most 0.1 s, so a stall never makes it jump),
// while drawing happens only once 33 ms of frames have accumulated. It runs
// on every display frame, so it allocates nothing.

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
  private readonly step: FrameStep = { delta: 0, draw: false };

  constructor(now: number) {
    this.last = now;
  }

  /** The step is the pacer's own object, overwritten by the next tick. */
  tick(time: number): FrameStep {
    // A frame's timestamp can precede the moment the loop was (re)started.
    const delta = Math.min(Math.max(0, (time - this.last) / 1000), MAX_STEP_SECONDS);
    this.last = Math.max(this.last, time);
    this.accumulated += delta * 1000;
    this.step.delta = delta;
    this.step.draw = this.accumulated >= DRAW_INTERVAL_MS;
    if (this.step.draw) this.accumulated %= DRAW_INTERVAL_MS;
    return this.step;
  }

  /** After a pause: count from now, with nothing accumulated. */
  resume(now: number): void {
    this.last = now;
    this.accumulated = 0;
  }
}
