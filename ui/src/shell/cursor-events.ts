// The host's `cursor-pet-enter` and `cursor-pet-leave`, heard for the whole
// life of the page and passed to whoever follows them now. The host queues
// events until the page listens, so listening only while the mini bar is
// shown would hand it the stale enters and leaves of the full pet.
import { listenToHost, type Unlisten } from '../shared/host/listen-host';

type CursorListener = (inside: boolean) => void;

const listeners = new Set<CursorListener>();

export function onCursorPet(listener: CursorListener): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function listenToCursorEvents(): () => void {
  const unlisten: Unlisten[] = [];
  let stopped = false;
  for (const [event, inside] of [['cursor-pet-enter', true], ['cursor-pet-leave', false]] as const) {
    void listenToHost(event, () => listeners.forEach((listener) => listener(inside))).then((outcome) => {
      if (!outcome.ok) return;
      if (stopped) outcome.value();
      else unlisten.push(outcome.value);
    });
  }
  return () => {
    stopped = true;
    unlisten.forEach((stop) => stop());
  };
}
