import type { EventStore, StoredEvent } from '../store/eventStore.js';

export type Listener = (stored: StoredEvent) => void;

const BATCH = 500;
const REPLAY_LIMIT = 100;

/**
 * Hands stored live events to the open streams of their users. Events are read back from
 * the data file, so events written by another process (the demo command) arrive too.
 */
export class EventHub {
  private cursor: number;
  private readonly listeners = new Map<string, Set<Listener>>();
  private readonly streams = new Set<() => void>();
  private timer: NodeJS.Timeout | undefined;

  constructor(private readonly events: EventStore) {
    this.cursor = events.lastId();
  }

  /**
   * Adds a listener for one user. With the id of the last event a client saw, the events
   * after it that are already stored are replayed first.
   */
  subscribe(userId: string, listener: Listener, lastEventId?: number): () => void {
    if (lastEventId !== undefined) {
      for (const stored of this.events.forUserAfter(userId, lastEventId, REPLAY_LIMIT)) {
        if (stored.id <= this.cursor) listener(stored);
      }
    }
    let set = this.listeners.get(userId);
    if (!set) this.listeners.set(userId, (set = new Set()));
    set.add(listener);
    return () => {
      set.delete(listener);
      if (set.size === 0) this.listeners.delete(userId);
    };
  }

  /** Remembers how to end an open stream, so that shutting down does not wait for its client. */
  trackStream(end: () => void): () => void {
    this.streams.add(end);
    return () => this.streams.delete(end);
  }

  closeAll(): void {
    for (const end of [...this.streams]) end();
    this.streams.clear();
  }

  /** Delivers every event stored since the last delivery. */
  flush(): void {
    for (;;) {
      const batch = this.events.after(this.cursor, BATCH);
      for (const stored of batch) {
        this.cursor = stored.id;
        for (const listener of this.listeners.get(stored.userId) ?? []) listener(stored);
      }
      if (batch.length < BATCH) return;
    }
  }

  /** Looks for events from other processes every `intervalMs`. */
  startPolling(intervalMs: number): void {
    this.stopPolling();
    this.timer = setInterval(() => this.flush(), intervalMs);
    this.timer.unref();
  }

  stopPolling(): void {
    clearInterval(this.timer);
    this.timer = undefined;
  }
}
