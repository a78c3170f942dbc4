// The pet's canvas and its stage, kept while the pet view is away. The mini
// bar and a full-screen program unmount the view, and a WebGL context made on
// every return costs the web engine memory it does not give back (a buffer of
// the canvas's size per context, besides the GL driver's own), so the view
// borrows the one kept canvas and hands it back paused. A new size makes a new
// canvas and stage and disposes the old ones.
import type { PetStage, StageOptions } from './spine-stage';

export type StageEvents = Pick<StageOptions, 'onReady' | 'onError'>;
export type CreateStage = (canvas: HTMLCanvasElement, options: StageOptions) => PetStage;

export interface BorrowedStage {
  canvas: HTMLCanvasElement;
  stage: PetStage;
  /** Takes the canvas out of the page and pauses the stage until the next borrow. */
  giveBack(): void;
}

interface Kept {
  width: number;
  height: number;
  canvas: HTMLCanvasElement;
  stage: PetStage;
  /** The current borrower's events; the stage was made with the first one's. */
  events: StageEvents;
}

let kept: Kept | null = null;

function makeCanvas(width: number, height: number): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  Object.assign(canvas.style, { width: `${width}px`, height: `${height}px`, display: 'block', pointerEvents: 'none' });
  return canvas;
}

export function borrowStage(create: CreateStage, width: number, height: number, events: StageEvents): BorrowedStage {
  if (kept && (kept.width !== width || kept.height !== height || kept.stage.snapshot().phase === 'disposed')) {
    kept.stage.dispose();
    kept.canvas.remove();
    kept = null;
  }
  if (kept === null) {
    const canvas = makeCanvas(width, height);
    const slot: Kept = { width, height, canvas, stage: null as unknown as PetStage, events };
    kept = slot;
    slot.stage = create(canvas, {
      width,
      height,
      onReady: (names) => slot.events.onReady(names),
      onError: () => slot.events.onError(),
    });
  } else {
    kept.events = events;
    if (kept.stage.snapshot().phase === 'failed') events.onError();
  }
  const borrowed = kept;
  borrowed.stage.setShown(true);
  return {
    canvas: borrowed.canvas,
    stage: borrowed.stage,
    giveBack() {
      borrowed.stage.setShown(false);
      borrowed.canvas.remove();
    },
  };
}

/** Disposes what is kept (tests start from nothing). */
export function disposeKeptStage(): void {
  kept?.stage.dispose();
  kept?.canvas.remove();
  kept = null;
}
