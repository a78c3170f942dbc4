// Reads the current view of a bubble's state machine, re-rendering only the
// component that asks.
import { useSyncExternalStore } from 'react';

interface Observable<T> {
  view(): T | null;
  subscribe(listener: () => void): () => void;
}

const noSubscription = () => () => {};

export function useMachineView<T>(machine: Observable<T> | null): T | null {
  return useSyncExternalStore(machine?.subscribe ?? noSubscription, () => machine?.view() ?? null);
}
