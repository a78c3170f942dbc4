import { afterEach, describe, expect, it, vi } from 'vitest';
import { CHANNEL_WAIT_MS, callHost } from './call-host';
import { installTestHost, type TestHost } from './test-host';

describe('callHost', () => {
  let host: TestHost | undefined;
  afterEach(() => {
    host?.uninstall();
    host = undefined;
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it.each([
    ['command', 'set_pet_to_monitor', { index: 1 }, true],
    ['builtin', 'secret:get', { name: 'pet-auth-token' }, 'tok'],
  ] as const)('sends a %s with its arguments and hands back the answer', async (kind, name, args, answer) => {
    host = installTestHost({ [name]: answer });
    await expect(callHost(name, args)).resolves.toEqual({ ok: true, value: answer });
    expect(host.calls).toEqual([{ kind, name, args }]);
  });

  it('logs a failed command with its name and error and resolves with the failure', async () => {
    const error = new Error('bad arguments');
    host = installTestHost({
      update_pet_bounds: () => {
        throw error;
      },
    });
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const outcome = await callHost('update_pet_bounds', { x: 0, y: 0, w: 1, h: 1 });
    expect(outcome).toEqual({ ok: false, error });
    expect(log).toHaveBeenCalledWith('invoke failed:', 'update_pet_bounds', error);
  });

  it('waits for a channel that appears late', async () => {
    vi.useFakeTimers();
    const pending = callHost('show_window');
    await vi.advanceTimersByTimeAsync(500);
    host = installTestHost();
    await vi.advanceTimersByTimeAsync(100);
    await expect(pending).resolves.toEqual({ ok: true, value: null });
    expect(host.callsOf('show_window')).toHaveLength(1);
  });

  it('gives up when no host appears', async () => {
    vi.useFakeTimers();
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const pending = callHost('hide_window');
    await vi.advanceTimersByTimeAsync(CHANNEL_WAIT_MS + 100);
    await expect(pending).resolves.toMatchObject({ ok: false });
    expect(log).toHaveBeenCalledWith('invoke failed:', 'hide_window', expect.any(Error));
  });
});
