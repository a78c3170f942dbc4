// One connection to the server's live event stream (`/pet/events`). Only
// default `message` events are read, each carrying one JSON LiveEvent. The
// stream's own reconnection is not used: on an error the connection closes
// and the owner decides when to connect again.
import { EventSource, type FetchLike } from 'eventsource';
import { authToken } from './auth-token';
import { apiBaseUrl } from '../storage/server-addresses';
import { apiPath } from './api-path';
import type { LiveEvent } from './records';
import { isAllowedServerAddress } from '../storage/server-address-policy';

export interface LiveEventHandlers {
  onOpen?(): void;
  onEvent(event: LiveEvent): void;
  /** The connection failed or broke; it is closed already. */
  onError?(): void;
}

export interface LiveEventConnection {
  close(): void;
}

export interface LiveEventDependencies {
  baseUrl(): string;
  token(): Promise<string | null>;
  fetch?: typeof fetch;
}

const defaults: LiveEventDependencies = { baseUrl: apiBaseUrl, token: () => authToken.get() };

const TEXT_FIELDS = ['taskId', 'taskTitle', 'fromStatus', 'toStatus'] as const;

/** A LiveEvent from message data, or null when the data is not one. */
export function parseLiveEvent(data: string): LiveEvent | null {
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (typeof record.type !== 'string') return null;
  const event: LiveEvent = { type: record.type };
  for (const field of TEXT_FIELDS) if (typeof record[field] === 'string') event[field] = record[field];
  return event;
}

export function connectLiveEvents(
  userId: string,
  handlers: LiveEventHandlers,
  deps: LiveEventDependencies = defaults,
): LiveEventConnection {
  let closed = false;
  let source: EventSource | null = null;
  const close = () => {
    closed = true;
    source?.close();
  };

  const base = deps.baseUrl();
  const url = base + apiPath`/pet/events?userId=${userId}`;
  void deps.token().then((token) => {
    if (closed) return;
    if (!isAllowedServerAddress(base)) {
      // Never connected: the token would cross the network in the clear.
      close();
      handlers.onError?.();
      return;
    }
    const send = deps.fetch ?? globalThis.fetch;
    const withToken: FetchLike = (input, init) =>
      send(input, { ...init, headers: token ? { ...init.headers, Authorization: `Bearer ${token}` } : init.headers });
    source = new EventSource(url, { fetch: withToken });
    source.onopen = () => handlers.onOpen?.();
    source.onmessage = (message) => {
      const event = parseLiveEvent(String(message.data));
      if (event) handlers.onEvent(event);
    };
    source.onerror = () => {
      if (closed) return;
      close();
      handlers.onError?.();
    };
  });

  return { close };
}
