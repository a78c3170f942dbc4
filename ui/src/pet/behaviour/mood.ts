// The pet's mood, from the user's tasks and idleness; it picks the click lines.
import type { PetMood, PetState } from '../../shared/stores/pet-state-store';
import type { TaskState } from '../../shared/stores/task-store';

export const MOOD_PERIOD_MS = 10_000;

export function moodOf(tasks: Pick<TaskState, 'tasks' | 'overdueCount'>, idleSeconds: number): PetMood {
  if (tasks.overdueCount >= 3) return 'anxious';
  if (tasks.overdueCount === 0 && tasks.tasks.length > 0) return 'happy';
  if (idleSeconds > 300) return 'sleepy';
  return 'neutral';
}

interface Readable<T> {
  getState(): T;
}

/** Computes the mood now and then every 10 s; returns the stop function. */
export function startMoodClock(
  tasks: Readable<Pick<TaskState, 'tasks' | 'overdueCount'>>,
  pet: Readable<Pick<PetState, 'idleSeconds' | 'setMood'>>,
): () => void {
  const update = () => pet.getState().setMood(moodOf(tasks.getState(), pet.getState().idleSeconds));
  update();
  const timer = setInterval(update, MOOD_PERIOD_MS);
  return () => clearInterval(timer);
}
