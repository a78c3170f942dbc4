// Lets a page change that moves on its own (the typing bubble's characters)
// land in the frame in which the pet draws: the engine then lays out, paints
// and composites one frame for both, where a change made at its own moment
// costs a whole frame of its own. While no pet draws (loading, failed, mini,
// hidden) a change is made at once, as there is no frame to join.

type Task = () => void;

let drawing = false;
let waiting: Task[] = [];
let spare: Task[] = [];

function runWaiting(): void {
  if (waiting.length === 0) return;
  // Swapped, not copied: the pet's frame loop allocates nothing.
  const due = waiting;
  waiting = spare;
  spare = due;
  for (const task of due) {
    try {
      task();
    } catch (error) {
      console.error('pet frame task:', error);
    }
  }
  due.length = 0;
}

/** Runs `task` in the next frame the pet draws, before it draws; at once when no pet draws. */
export function inNextPetFrame(task: Task): void {
  if (drawing) waiting.push(task);
  else task();
}

/** The pet says whether it draws frames from now on; when it stops, what waits runs at once. */
export function setPetDrawing(on: boolean): void {
  drawing = on;
  if (!on) runWaiting();
}

/** The pet calls this in each frame it draws, before it draws. */
export const runPetFrameTasks = runWaiting;
