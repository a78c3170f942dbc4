// Paces the frame loop: the animation advances on each frame it is given by
// the time since the last one (at most 0.1 s, so a stall never makes it jump),
// while drawing happens only once 33 ms of frames have accumulated. Between
// draws the loop sleeps rather than take every display frame: each frame it
// asks for costs the engine a rendering update. It runs on every frame, so it
// allocates nothing.

export const MAX_STEP_SECONDS = 0.1;
export const DRAW_INTERVAL_MS = 33;
/** Half a 60 Hz display frame: the loop asks for a frame this much before a draw is due, so it lands on the due one. */
export const FRAME_LEAD_MS = 8;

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

  /** How long the loop can sleep after this tick before it asks for the next frame. */
  sleepMs(): number {
    return Math.max(0, DRAW_INTERVAL_MS - this.accumulated - FRAME_LEAD_MS);
  }

  /** After a pause: count from now, with nothing accumulated. */
  resume(now: number): void {
    this.last = now;
    this.accumulated = 0;
  }
}
