// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createApiClient } from './client';
import { createEndpoints } from './endpoints';
import { startApiTestServer, type ApiTestServer } from './test-api-server';
import { webConsoleAddress, type HandoffDeps } from './web-console';
import { openInBrowser } from '../host/open-in-browser';

const CONSOLE = 'https://pm.example';

describe('web console hand-off', () => {
  let server: ApiTestServer;
  let token: string | null;
  let deps: HandoffDeps;

  beforeAll(async () => {
    server = await startApiTestServer();
    const api = createEndpoints(createApiClient({ baseUrl: () => `${server.origin}/api`, token: async () => token }));
    deps = { consoleUrl: CONSOLE, hasToken: async () => token !== null, requestHandoff: api.requestHandoff };
  });
  afterAll(() => server.close());
  beforeEach(() => {
    server.requests.length = 0;
    token = 'tok';
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  const answer = (status: number, body: string) => server.handle((_q, res) => res.writeHead(status).end(body));

  it.each<[string, () => void, [string, string][], string]>([
    ['a granted value goes last', () => answer(200, '{"state":"h 1&x"}'), [['openTaskAudit', 't/1'], ['b', 'ä']], `${CONSOLE}?openTaskAudit=t%2F1&b=%C3%A4&handoff=h%201%26x`],
    ['no query and a grant', () => answer(200, '{"state":"h1"}'), [], `${CONSOLE}?handoff=h1`],
    ['an empty state', () => answer(200, '{"state":""}'), [['openFeedback', 'pet']], `${CONSOLE}?openFeedback=pet`],
    ['a state that is not a string', () => answer(200, '{"state":7}'), [], CONSOLE],
    ['a refused request', () => answer(401, 'no'), [['openFeedback', 'pet']], `${CONSOLE}?openFeedback=pet`],
    ['an answer that is not JSON', () => answer(200, '<html>'), [], CONSOLE],
  ])('%s', async (_case, arrange, query, address) => {
    arrange();
    await expect(webConsoleAddress(query, deps)).resolves.toBe(address);
    expect(server.requests).toHaveLength(1);
    expect(server.requests[0]).toMatchObject({ method: 'POST', url: '/api/auth/handoff', body: '{}' });
  });

  it('asks nothing without a token', async () => {
    token = null;
    await expect(webConsoleAddress([], deps)).resolves.toBe(CONSOLE);
    expect(server.requests).toHaveLength(0);
  });
});

describe('open in browser', () => {
  it.each([
    ['the URL opener', async () => {}, () => null, true, 0],
    ['the web view when the opener fails', async () => Promise.reject(new Error('no opener')), () => undefined, true, 1],
    ['neither', async () => Promise.reject(new Error('no opener')), () => { throw new Error('blocked'); }, false, 1],
  ])('opens through %s', async (_case, openUrl, viewNavigate, opened, navigations) => {
    const navigateSpy = vi.fn(viewNavigate);
    await expect(openInBrowser('https://pm.example/x', { openUrl, viewNavigate: navigateSpy })).resolves.toBe(opened);
    expect(navigateSpy).toHaveBeenCalledTimes(navigations);
  });
});
