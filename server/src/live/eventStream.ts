import type { FastifyReply, FastifyRequest } from 'fastify';
import type { StoredEvent } from '../store/eventStore.js';
import type { EventHub } from './eventHub.js';

export const formatEvent = (stored: StoredEvent, eventText: (event: unknown) => string = JSON.stringify): string =>
  `id: ${stored.id}\ndata: ${eventText(stored.event)}\n\n`;

/** Parses the Last-Event-ID header of a reconnecting client. */
export function lastEventId(request: FastifyRequest): number | undefined {
  const header = request.headers['last-event-id'];
  const value = typeof header === 'string' && /^\d{1,15}$/.test(header) ? Number(header) : undefined;
  return value;
}

/**
 * Turns the reply into a Server-Sent Events stream of one user's events. A comment goes out
 * every `heartbeatMs` so that proxies and clients keep the idle connection open.
 */
export function openEventStream(
  request: FastifyRequest,
  reply: FastifyReply,
  hub: EventHub,
  userId: string,
  heartbeatMs: number,
  eventText?: (event: unknown) => string,
): void {
  reply.hijack();
  const raw = reply.raw;
  raw.writeHead(200, {
    ...(reply.getHeaders() as Record<string, string | string[]>),
    'Content-Type': 'text/event-stream; charset=utf-8',
    'Cache-Control': 'no-cache, no-transform',
    Connection: 'keep-alive',
    'X-Accel-Buffering': 'no',
  });
  raw.write(': connected\n\n');
  const unsubscribe = hub.subscribe(userId, (stored) => raw.write(formatEvent(stored, eventText)), lastEventId(request));
  const heartbeat = setInterval(() => raw.write(': heartbeat\n\n'), heartbeatMs);
  const untrack = hub.trackStream(() => raw.end());
  const close = () => {
    clearInterval(heartbeat);
    unsubscribe();
    untrack();
  };
  request.raw.once('close', close);
  raw.once('close', close);
}
