import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HeartbeatBody } from '../api/endpoints';
import { platformOf, startHeartbeat } from './heartbeat';
import { pageTimers } from './timers';

describe('heartbeat', () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it('beats at start and every 60 s with the idle time, a version asked until had, and ignores failures', async () => {
    const sent: HeartbeatBody[] = [];
    const idle = [12, 299, 300, 4000];
    const versions = [Promise.reject(new Error('no host')), Promise.resolve('0.8.6')];
    const version = vi.fn(() => versions.shift() ?? Promise.resolve('never asked'));
    const stop = startHeartbeat({
      userId: 'u1',
      idleSeconds: () => idle.shift()!,
      version,
      platform: 'linux',
      send: async (body) => {
        sent.push(body);
        throw new Error('API 500: down');
      },
      timers: pageTimers,
    });
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(59999);
    expect(sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1 + 2 * 60000);
    stop();
    await vi.advanceTimersByTimeAsync(5 * 60000);
    expect(sent).toEqual([
      { userId: 'u1', isActive: true, idleSeconds: 12, version: null, platform: 'linux' },
      { userId: 'u1', isActive: true, idleSeconds: 299, version: '0.8.6', platform: 'linux' },
      { userId: 'u1', isActive: false, idleSeconds: 300, version: '0.8.6', platform: 'linux' },
      { userId: 'u1', isActive: false, idleSeconds: 4000, version: '0.8.6', platform: 'linux' },
    ]);
    expect(version).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', 'linux'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/120', 'windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'darwin'],
    ['Darwin/23.0', 'darwin'],
    ['Mozilla/5.0 (FreeBSD amd64)', 'unknown'],
  ])('reads %s as %s', (description, platform) => {
    expect(platformOf(description)).toBe(platform);
  });
});
