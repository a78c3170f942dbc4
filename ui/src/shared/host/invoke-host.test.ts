import { afterEach, describe, expect, it, vi } from 'vitest';
import { listen } from './event';
import { CHANNEL_WAIT_MS, invokeHost } from './invoke-host';
import { installTestHost, type TestHost } from './test-host';

describe('invokeHost', () => {
  let host: TestHost | undefined;
  afterEach(() => {
    host?.uninstall();
    host = undefined;
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('sends the command with its arguments and hands back the answer', async () => {
    host = installTestHost({ set_pet_to_monitor: true });
    await expect(invokeHost('set_pet_to_monitor', { index: 1 })).resolves.toEqual({ ok: true, value: true });
    expect(host.calls).toEqual([{ kind: 'command', name: 'set_pet_to_monitor', args: { index: 1 } }]);
  });

  it('logs a failed command with its name and error and resolves with the failure', async () => {
    const error = new Error('bad arguments');
    host = installTestHost({
      update_pet_bounds: () => {
        throw error;
      },
    });
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const outcome = await invokeHost('update_pet_bounds', { x: 0, y: 0, w: 1, h: 1 });
    expect(outcome).toEqual({ ok: false, error });
    expect(log).toHaveBeenCalledWith('invoke failed:', 'update_pet_bounds', error);
  });

  it('waits for a channel that appears late', async () => {
    vi.useFakeTimers();
    const pending = invokeHost('show_window');
    await vi.advanceTimersByTimeAsync(500);
    host = installTestHost();
    await vi.advanceTimersByTimeAsync(100);
    await expect(pending).resolves.toEqual({ ok: true, value: null });
    expect(host.callsOf('show_window')).toHaveLength(1);
  });

  it('gives up when no host appears', async () => {
    vi.useFakeTimers();
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const pending = invokeHost('hide_window');
    await vi.advanceTimersByTimeAsync(CHANNEL_WAIT_MS + 100);
    await expect(pending).resolves.toMatchObject({ ok: false });
    expect(log).toHaveBeenCalledWith('invoke failed:', 'hide_window', expect.any(Error));
  });

  it('delivers emitted host events to listeners', async () => {
    host = installTestHost();
    const seen: unknown[] = [];
    const unlisten = await listen('input-activity', (payload) => seen.push(payload));
    host.emit('input-activity', { isTyping: true, isClicking: false, idleSeconds: 0 });
    unlisten();
    host.emit('input-activity', { isTyping: false, isClicking: false, idleSeconds: 0 });
    expect(seen).toEqual([{ isTyping: true, isClicking: false, idleSeconds: 0 }]);
    expect(host.callsOf('event:listen')[0].args).toEqual({ event: 'input-activity' });
  });
});
