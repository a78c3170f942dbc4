import { afterEach, describe, expect, it, vi } from 'vitest';
import { listenToHost } from './listen-host';
import { installTestHost, type TestHost } from './test-host';

const typing = (isTyping: boolean) => ({ isTyping, isClicking: false, idleSeconds: 0 });

describe('listenToHost', () => {
  let host: TestHost | undefined;
  afterEach(() => {
    host?.uninstall();
    host = undefined;
    vi.restoreAllMocks();
  });

  it('delivers host events until the last listener stops, then tells the host', async () => {
    host = installTestHost();
    const seen: unknown[] = [];
    const first = await listenToHost('input-activity', (payload) => seen.push(['first', payload.isTyping]));
    const second = await listenToHost('input-activity', (payload) => seen.push(['second', payload.isTyping]));
    if (!first.ok || !second.ok) throw new Error('listening failed');
    host.emit('input-activity', typing(true));
    first.value();
    host.emit('input-activity', typing(false));
    second.value();
    host.emit('input-activity', typing(true));
    await new Promise((resolve) => setTimeout(resolve));
    expect(seen).toEqual([['first', true], ['second', true], ['second', false]]);
    expect(host.callsOf('event:listen')[0].args).toEqual({ event: 'input-activity' });
    expect(host.callsOf('event:unlisten').map((call) => call.args)).toEqual([{ event: 'input-activity' }]);
  });

  it('answers the failure and keeps no handler when the host refuses to listen', async () => {
    const refusal = new Error('operation `event:listen` not allowed');
    host = installTestHost({
      'event:listen': () => {
        throw refusal;
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const seen: unknown[] = [];
    await expect(listenToHost('tray-action', (action) => seen.push(action))).resolves.toEqual({ ok: false, error: refusal });
    host.emit('tray-action', 'show');
    expect(seen).toEqual([]);
  });
});
