// Reads the current view of a bubble's state machine, re-rendering only the
// component that asks, and only when `same` (if given) tells the new view
// from the one last drawn.
import { useRef, useSyncExternalStore } from 'react';

interface Observable<T> {
  view(): T | null;
  subscribe(listener: () => void): () => void;
}

const noSubscription = () => () => {};

export function useMachineView<T>(machine: Observable<T> | null, same?: (drawn: T, next: T) => boolean): T | null {
  const drawn = useRef<T | null>(null);
  const snapshot = () => {
    const next = machine?.view() ?? null;
    if (same && next !== null && drawn.current !== null && same(drawn.current, next)) return drawn.current;
    drawn.current = next;
    return next;
  };
  return useSyncExternalStore(machine?.subscribe ?? noSubscription, snapshot);
}
