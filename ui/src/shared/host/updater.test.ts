import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestHost, type TestHost } from './test-host';
import type { HostEventName } from './host-events';
import type { DownloadEvent, Update } from './updater';

// Each test gets a fresh module, so the first call's set-up shows.
let check: typeof import('./updater').check;
let downloadAndInstall: typeof import('./updater').downloadAndInstall;

const update: Update = {
  id: 3,
  currentVersion: '0.8.6',
  version: '0.8.7',
  date: '2024-05-01T10:30:00Z',
  body: '修复',
  rawJson: { version: '0.8.7' },
};

/** A host that answers each updater call later with the given reply event. */
function hostReplying(reply: (request: string, args: Record<string, unknown>) => object[]): TestHost {
  const host = installTestHost();
  for (const name of ['updater:check', 'updater:download_and_install'] as const) {
    host.reply(name, (args: Record<string, unknown>) => {
      const request = args.request as string;
      // The host answers the call first and sends the outcome afterwards.
      setTimeout(() => {
        for (const event of reply(request, args)) {
          const { name: eventName, ...payload } = event as { name: HostEventName };
          host.emit(eventName, { request, ...payload });
        }
      });
      return null;
    });
  }
  return host;
}

describe('updater', () => {
  let host: TestHost | undefined;
  beforeEach(async () => {
    vi.resetModules();
    ({ check, downloadAndInstall } = await import('./updater'));
  });
  afterEach(() => {
    host?.uninstall();
    host = undefined;
    vi.restoreAllMocks();
  });

  it.each([
    ['an update handle', update],
    ['null when there is no update', null],
  ])('check resolves with %s', async (_, value) => {
    host = hostReplying(() => [{ name: 'updater-reply', ok: true, value }]);
    await expect(check()).resolves.toEqual(value);
    expect(host.callsOf('updater:check')[0].args).toEqual({ request: expect.any(String) });
  });

  it('rejects with the host error text', async () => {
    host = hostReplying(() => [{ name: 'updater-reply', ok: false, error: 'Download request failed with status: 404' }]);
    await expect(downloadAndInstall(update)).rejects.toThrow('Download request failed with status: 404');
    expect(host.callsOf('updater:download_and_install')[0].args).toEqual({ id: 3, request: expect.any(String) });
  });

  it('listens to its events before the first call and matches answers to their calls', async () => {
    host = hostReplying((_request, args) =>
      args.id === undefined ? [{ name: 'updater-reply', ok: true, value: null }] : [{ name: 'updater-reply', ok: false, error: 'no such update' }],
    );
    const [checked, installed] = [check(), downloadAndInstall(update)];
    host.emit('updater-reply', { request: 'someone-else', ok: false, error: 'not ours' });
    await expect(checked).resolves.toBeNull();
    await expect(installed).rejects.toThrow('no such update');
    const names = host.calls.map((c) => c.name);
    expect(names.slice(0, 2)).toEqual(['event:listen', 'event:listen']);
    const requests = [...host.callsOf('updater:check'), ...host.callsOf('updater:download_and_install')].map((c) => c.args.request);
    expect(new Set(requests).size).toBe(2);
  });

  it('a check asked while one runs gets its answer without a second call; the next one asks again', async () => {
    host = hostReplying(() => [{ name: 'updater-reply', ok: true, value: update }]);
    await expect(Promise.all([check(), check()])).resolves.toEqual([update, update]);
    expect(host.callsOf('updater:check')).toHaveLength(1);
    await check();
    expect(host.callsOf('updater:check')).toHaveLength(2);
  });

  it('hands download progress of its own call to the listener', async () => {
    host = hostReplying(() => [
      { name: 'updater-download-progress', event: 'started', contentLength: 10 },
      { name: 'updater-download-progress', event: 'progress', chunkLength: 6 },
      { name: 'updater-download-progress', event: 'progress', chunkLength: 4 },
      { name: 'updater-download-progress', event: 'finished' },
      { name: 'updater-reply', ok: false, error: 'the update\'s signature was refused' },
    ]);
    const seen: DownloadEvent[] = [];
    await expect(downloadAndInstall(update, (event) => seen.push(event))).rejects.toThrow('signature');
    expect(seen).toEqual([
      { event: 'started', contentLength: 10 },
      { event: 'progress', chunkLength: 6 },
      { event: 'progress', chunkLength: 4 },
      { event: 'finished' },
    ]);
  });

  it('fails when the host refuses the call itself', async () => {
    host = installTestHost({
      'updater:check': () => {
        throw new Error('operation `updater:check` not allowed');
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(check()).rejects.toThrow('not allowed');
  });
});
