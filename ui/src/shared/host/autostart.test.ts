import { afterEach, describe, expect, it, vi } from 'vitest';
import { installTestHost, type TestHost } from './test-host';
import { autostart } from './autostart';

describe('autostart', () => {
  let host: TestHost | undefined;
  afterEach(() => {
    host?.uninstall();
    vi.restoreAllMocks();
  });

  it.each([
    ['isEnabled', 'autostart:is_enabled', true, true],
    ['isEnabled', 'autostart:is_enabled', false, false],
    ['enable', 'autostart:enable', null, undefined],
    ['disable', 'autostart:disable', null, undefined],
  ] as const)('%s calls the built-in %s and answers %j as %j', async (operation, name, answer, expected) => {
    host = installTestHost({ [name]: answer });
    await expect(autostart[operation]()).resolves.toBe(expected);
    expect(host.calls).toEqual([{ kind: 'builtin', name, args: {} }]);
  });

  it.each(['isEnabled', 'enable', 'disable'] as const)('%s rejects with the host error text', async (operation) => {
    host = installTestHost();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const name of ['autostart:is_enabled', 'autostart:enable', 'autostart:disable'] as const)
      host.reply(name, () => {
        throw new Error('there is no autostart entry to remove');
      });
    await expect(autostart[operation]()).rejects.toThrow('there is no autostart entry to remove');
  });
});
