// Turns presses on the pet into drags, clicks and double clicks. One entry
// point per input; the view feeds pointer events in and never decides itself.
//
// A release that was not a drag is a click. A click starts a 280 ms pending
// click; a second click inside it is a double click, and a pending click that
// runs out is a single click. A press also ends without a click when the
// pointer capture is lost, the window loses focus or a move arrives with no
// button down, so the pet never follows a pointer that was released elsewhere.
import type { Point } from './geometry';

export const DRAG_THRESHOLD_PX = 4;
export const DOUBLE_CLICK_MS = 280;

export type PressState =
  | { kind: 'idle' }
  | { kind: 'pressed'; start: Point; offset: Point }
  | { kind: 'dragging'; offset: Point };

export interface PressOutcomes {
  /** Read when a move passes the threshold: a locked pet does not drag. */
  isLocked(): boolean;
  dragStarted(): void;
  /** The pet's new top-left corner. */
  dragTo(position: Point): void;
  dragEnded(): void;
  singleClick(): void;
  doubleClick(): void;
}

export interface Timers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realTimers: Timers = {
  setTimeout: (callback, ms) => setTimeout(callback, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export class PressRecogniser {
  private state: PressState = { kind: 'idle' };
  private pendingClick: unknown = null;

  constructor(
    private readonly outcomes: PressOutcomes,
    private readonly timers: Timers = realTimers,
  ) {}

  get current(): PressState {
    return this.state;
  }

  /** A button went down on the hit area; `pet` is the pet's top-left at that moment. */
  press(point: Point, pet: Point): void {
    if (this.state.kind === 'dragging') this.outcomes.dragEnded();
    this.state = { kind: 'pressed', start: point, offset: { x: point.x - pet.x, y: point.y - pet.y } };
  }

  /** The pointer moved anywhere in the page; `buttonsDown` is false when no button is held. */
  move(point: Point, buttonsDown: boolean): void {
    if (this.state.kind === 'idle') return;
    if (!buttonsDown) return this.cancel();
    if (this.state.kind === 'pressed') {
      const { start, offset } = this.state;
      const moved = Math.abs(point.x - start.x) > DRAG_THRESHOLD_PX || Math.abs(point.y - start.y) > DRAG_THRESHOLD_PX;
      if (!moved || this.outcomes.isLocked()) return;
      this.state = { kind: 'dragging', offset };
      this.outcomes.dragStarted();
    }
    const { offset } = this.state;
    this.outcomes.dragTo({ x: point.x - offset.x, y: point.y - offset.y });
  }

  /** A button went up anywhere in the page. */
  release(): void {
    const ended = this.state;
    this.state = { kind: 'idle' };
    if (ended.kind === 'idle') return;
    if (ended.kind === 'dragging') return this.outcomes.dragEnded();
    if (this.pendingClick !== null) {
      this.timers.clearTimeout(this.pendingClick);
      this.pendingClick = null;
      this.outcomes.doubleClick();
      return;
    }
    this.pendingClick = this.timers.setTimeout(() => {
      this.pendingClick = null;
      this.outcomes.singleClick();
    }, DOUBLE_CLICK_MS);
  }

  /** Ends a press without a click: capture lost, focus lost, or no button down. */
  cancel(): void {
    const ended = this.state;
    this.state = { kind: 'idle' };
    if (ended.kind === 'dragging') this.outcomes.dragEnded();
  }

  dispose(): void {
    this.cancel();
    if (this.pendingClick !== null) this.timers.clearTimeout(this.pendingClick);
    this.pendingClick = null;
  }
}
