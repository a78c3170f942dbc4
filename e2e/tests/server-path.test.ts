import { createServer, type IncomingMessage } from 'node:http';
import type { AddressInfo } from 'node:net';
import { networkInterfaces } from 'node:os';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { noticesSeen, recordNotices } from '../harness/notice-log';
import { sleep, waitFor } from '../harness/processes';
import { loggedRequests, type LoggedRequest } from '../harness/server-requests';
import { useSession } from '../harness/session';
import { signIn, startSecretService } from '../harness/signed-in-pet';

/** An address of this machine that is not loopback, or undefined on a machine without one. */
const outwardAddress = Object.values(networkInterfaces())
  .flat()
  .find((entry) => entry && entry.family === 'IPv4' && !entry.internal)?.address;

// The page (origin plumwick://pet, a secure context) talks to the reference
// server over plain HTTP on loopback: bearer requests after a CORS preflight,
// JSON posts and the live event stream, all made by the page's own clients
// once a user is signed in.
describe("the page's path to the server", () => {
  const session = useSession({ server: { args: () => ['--log'] }, program: false });

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram();
  }, 60_000);

  const requestsFrom = (host: string, since: number): LoggedRequest[] =>
    loggedRequests(session.server.output().slice(since)).filter((request) => request.host === host);

  it.each(['127.0.0.1', 'localhost'])('via %s: a preflighted bearer GET, a JSON POST and a live event', async (name) => {
    const host = new URL(session.server.origin).host.replace('127.0.0.1', name);
    const since = session.server.output().length;
    await signIn(session.page, session.server, { storage: { 'pet-api-url': `http://${host}/api` } });
    await recordNotices(session.page);

    const answered = (method: string, path: string, status: number) => (request: LoggedRequest) =>
      request.method === method && request.url.startsWith(path) && request.status === status;
    await waitFor('the tasks poll, the heartbeat and the event stream', () => {
      const requests = requestsFrom(host, since);
      return (
        requests.some(answered('OPTIONS', '/api/tasks?', 204)) &&
        requests.some(answered('GET', '/api/tasks?', 200)) &&
        requests.some(answered('OPTIONS', '/api/pet/heartbeat', 204)) &&
        requests.some(answered('POST', '/api/pet/heartbeat', 200)) &&
        requests.some((request) => request.method === 'GET' && request.url.startsWith('/api/pet/events?'))
      );
    });

    const title = `经由 ${name} 的任务`;
    expect((await session.server.cli('demo', 'assign', 'wanghao', title)).code).toBe(0);
    await waitFor('the assignment notice', async () => (await noticesSeen(session.page)).some((notice) => notice.text === `新任务分配: ${title}`));
  });

  describe('an address neither loopback nor HTTPS', () => {
    let arrived: IncomingMessage[] = [];
    const listener = createServer((request, response) => {
      arrived.push(request);
      response.end();
    });
    afterAll(() => new Promise((resolve) => listener.close(resolve)));

    it.skipIf(!outwardAddress)('gets no request at all, not even a preflight', async () => {
      await new Promise<void>((resolve) => listener.listen(0, outwardAddress, resolve));
      const { port } = listener.address() as AddressInfo;
      arrived = [];
      await signIn(session.page, session.server, { storage: { 'pet-api-url': `http://${outwardAddress}:${port}/api` } });
      // Sync polls, beats and connects as soon as the page is up; give it the time it takes on loopback.
      await sleep(4000);
      expect(arrived.map((request) => `${request.method} ${request.url}`)).toEqual([]);
    });
  });
});
