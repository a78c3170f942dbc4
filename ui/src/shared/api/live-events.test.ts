// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ServerResponse } from 'node:http';
import { connectLiveEvents, parseLiveEvent } from './live-events';
import type { LiveEvent } from './records';
import { startApiTestServer, type ApiTestServer } from './test-api-server';
import { startLiveStream } from '../sync/live-stream';
import { pageTimers } from '../sync/timers';

describe('live event stream', () => {
  let server: ApiTestServer;
  let stream: ServerResponse | null;
  beforeAll(async () => {
    server = await startApiTestServer();
  });
  afterAll(() => server.close());
  beforeEach(() => {
    server.requests.length = 0;
    stream = null;
    server.handle((_q, res) => {
      res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
      res.write(': hello\n\n');
      stream = res;
    });
  });

  const connect = (token: string | null) => {
    const seen = { opened: 0, errors: 0, events: [] as LiveEvent[] };
    const connection = connectLiveEvents(
      'user 1/ä',
      {
        onOpen: () => seen.opened++,
        onEvent: (event) => seen.events.push(event),
        onError: () => seen.errors++,
      },
      { baseUrl: () => `${server.origin}/api`, token: async () => token },
    );
    return { connection, seen };
  };

  it('connects with the encoded user id and the bearer token, and reads default messages only', async () => {
    const { connection, seen } = connect('tok-7');
    await vi.waitFor(() => expect(seen.opened).toBe(1));
    expect(server.requests[0].url).toBe('/api/pet/events?userId=user%201%2F%C3%A4');
    expect(server.requests[0].headers.authorization).toBe('Bearer tok-7');

    stream!.write('data: {"type":"task.assigned","taskId":"t1","taskTitle":"<b>Logo</b>"}\n\n');
    stream!.write('data: not json\n\n');
    stream!.write('event: ping\ndata: {"type":"task.assigned","taskId":"t2"}\n\n');
    stream!.write('data: {"type":"deadline.approaching","taskId":"t3"}\n\n');
    await vi.waitFor(() => expect(seen.events).toHaveLength(2));
    expect(seen.events).toEqual([
      { type: 'task.assigned', taskId: 't1', taskTitle: '<b>Logo</b>' },
      { type: 'deadline.approaching', taskId: 't3' },
    ]);
    connection.close();
  });

  it('sends no Authorization header without a token', async () => {
    const { connection, seen } = connect(null);
    await vi.waitFor(() => expect(seen.opened).toBe(1));
    expect(server.requests[0].headers.authorization).toBeUndefined();
    connection.close();
  });

  it('closes on a broken connection and reports it once, without reconnecting by itself', async () => {
    const { seen } = connect('tok');
    await vi.waitFor(() => expect(seen.opened).toBe(1));
    stream!.destroy();
    await vi.waitFor(() => expect(seen.errors).toBe(1));
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(server.requests).toHaveLength(1);
    expect(seen.errors).toBe(1);
  });

  it.each([
    ['ends the stream', (res: ServerResponse) => res.end()],
    ['cuts a message in half', (res: ServerResponse) => (res.write('data: {"type":"task.assig'), res.destroy())],
  ])('counts it as an error, with no event and no retry of its own, when the server %s', async (_case, cut) => {
    const { seen } = connect('tok');
    await vi.waitFor(() => expect(seen.opened).toBe(1));
    cut(stream!);
    await vi.waitFor(() => expect(seen.errors).toBe(1));
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(seen.events).toEqual([]);
    expect(server.requests).toHaveLength(1);
  });

  it('reconnects after a drop without Last-Event-ID, so missed events are not replayed', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const events: LiveEvent[] = [];
    const live = startLiveStream({
      userId: 'u1',
      connect: (userId, handlers) =>
        connectLiveEvents(userId, handlers, { baseUrl: () => `${server.origin}/api`, token: async () => 'tok' }),
      onEvent: (event) => events.push(event),
      timers: pageTimers,
    });
    await vi.waitFor(() => expect(stream).not.toBeNull());
    stream!.write('id: 41\ndata: {"type":"task.assigned","taskId":"t1"}\n\n');
    await vi.waitFor(() => expect(events).toHaveLength(1));
    const first = stream!;
    stream = null;
    first.destroy();
    await vi.waitFor(() => expect(server.requests).toHaveLength(2), { timeout: 3000 });
    expect(server.requests[1].headers['last-event-id']).toBeUndefined();
    live.stop();
    vi.restoreAllMocks();
  });

  it('reports a refused connection as an error', async () => {
    server.handle((_q, res) => res.writeHead(401).end('{"error":"expired"}'));
    const { seen } = connect('old');
    await vi.waitFor(() => expect(seen.errors).toBe(1));
    expect(seen.opened).toBe(0);
  });

  it.each([
    ['[1,2]', null],
    ['null', null],
    ['{"taskId":"t1"}', null],
    ['{"type":"task.statusChanged","fromStatus":"TODO","toStatus":7,"extra":{}}', { type: 'task.statusChanged', fromStatus: 'TODO' }],
  ])('reads %s as %j', (data, event) => {
    expect(parseLiveEvent(data)).toEqual(event);
  });
});
