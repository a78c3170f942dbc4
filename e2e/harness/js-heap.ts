// The web inspector's protocol on the program's page, through the engine's
// inspector HTTP server (the program started with WEBKIT_INSPECTOR_HTTP_SERVER):
// the page's JavaScript heap size as the engine reports it, and heap snapshots.
// The socket speaks to the page through the Target domain's envelope.
import WebSocket from 'ws';
import { waitFor } from './processes';

export interface PageInspector {
  send<T = unknown>(method: string, params?: Record<string, unknown>): Promise<T>;
  /** Bytes of the JavaScript heap, from the engine's own memory tracking (no collection is forced). */
  javascriptHeapBytes(): Promise<number>;
  /** A heap snapshot in the engine's JSON form; taking one runs a full collection. */
  heapSnapshot(): Promise<string>;
  /** The value of a page expression (a promise is not awaited: the engine's protocol cannot); a thrown error rejects. */
  evaluate<T = unknown>(expression: string): Promise<T>;
  /** Hands every protocol event named `method` to `listener` (its params) until the returned function is called. */
  onEvent(method: string, listener: (params: Record<string, unknown>) => void): () => void;
  close(): void;
}

interface Envelope {
  id?: number;
  method?: string;
  params?: Record<string, unknown>;
  result?: unknown;
  error?: { message: string };
}

type EventListener = (message: Envelope) => void;

/** The socket path of the first page the HTTP server lists. */
async function pageSocketPath(base: string): Promise<string> {
  return waitFor('an inspectable page', async () => {
    const listing = await (await fetch(`${base}/`)).text();
    return /\/socket\/\d+\/\d+\/WebPage/.exec(listing)?.[0];
  }, 30_000);
}

export async function attachInspector(port: number): Promise<PageInspector> {
  const path = await pageSocketPath(`http://127.0.0.1:${port}`);
  const socket = new WebSocket(`ws://127.0.0.1:${port}${path}`);
  const pending = new Map<number, { resolve(value: unknown): void; reject(error: Error): void }>();
  const listeners = new Set<EventListener>();
  let nextId = 0;
  let targetId: string | undefined;

  socket.on('message', (data) => {
    const outer = JSON.parse(String(data)) as Envelope;
    if (outer.method === 'Target.targetCreated') {
      targetId ??= (outer.params?.targetInfo as { targetId: string }).targetId;
      return;
    }
    if (outer.method !== 'Target.dispatchMessageFromTarget') return;
    const inner = JSON.parse(outer.params!.message as string) as Envelope;
    const waiting = inner.id === undefined ? undefined : pending.get(inner.id);
    if (waiting) {
      pending.delete(inner.id!);
      if (inner.error) waiting.reject(new Error(inner.error.message));
      else waiting.resolve(inner.result);
    } else {
      for (const listener of [...listeners]) listener(inner);
    }
  });
  socket.on('close', () => {
    for (const waiting of pending.values()) waiting.reject(new Error('the inspector socket closed'));
    pending.clear();
  });
  await new Promise<void>((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const target = await waitFor('the page target', () => targetId, 10_000);

  const send = <T>(method: string, params: Record<string, unknown> = {}) =>
    new Promise<T>((resolve, reject) => {
      const id = ++nextId;
      pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
      const message = JSON.stringify({ id, method, params });
      socket.send(JSON.stringify({ id, method: 'Target.sendMessageToTarget', params: { targetId: target, message } }));
    });

  const nextEvent = (method: string, timeoutMs: number) =>
    new Promise<Envelope>((resolve, reject) => {
      const timer = setTimeout(() => {
        listeners.delete(listener);
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const listener: EventListener = (message) => {
        if (message.method !== method) return;
        clearTimeout(timer);
        listeners.delete(listener);
        resolve(message);
      };
      listeners.add(listener);
    });

  await send('Memory.enable');
  return {
    send,
    async javascriptHeapBytes() {
      // Tracking samples the page's memory twice a second; one sample is enough.
      const update = nextEvent('Memory.trackingUpdate', 10_000);
      await send('Memory.startTracking');
      try {
        const { event } = (await update).params as { event: { categories: { type: string; size: number }[] } };
        return event.categories.find((category) => category.type === 'javascript')?.size ?? NaN;
      } finally {
        await send('Memory.stopTracking');
      }
    },
    async heapSnapshot() {
      const { snapshotData } = await send<{ snapshotData: string }>('Heap.snapshot');
      return snapshotData;
    },
    async evaluate<T>(expression: string) {
      const { result, wasThrown } = await send<{ result: { value?: unknown; description?: string }; wasThrown?: boolean }>(
        'Runtime.evaluate',
        { expression, returnByValue: true },
      );
      if (wasThrown) throw new Error(`page expression failed: ${result.description ?? 'unknown error'}`);
      return result.value as T;
    },
    onEvent(method, listener) {
      const forward: EventListener = (message) => {
        if (message.method === method) listener(message.params ?? {});
      };
      listeners.add(forward);
      return () => listeners.delete(forward);
    },
    close: () => socket.close(),
  };
}
