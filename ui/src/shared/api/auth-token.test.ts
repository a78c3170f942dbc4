import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestHost, type TestHost } from '../host/test-host';
import { createAuthTokenAccessor, MEMORY_ONLY_WARNING, type SecretBackend } from './auth-token';
import { secretStore } from '../host/secret-store';
import { AUTH_TOKEN_KEY } from '../storage/settings';

function memoryBackend(initial: Record<string, string> = {}) {
  const secrets = new Map(Object.entries(initial));
  const backend: SecretBackend = {
    get: async (name) => secrets.get(name) ?? null,
    set: async (name, value) => void secrets.set(name, value),
    remove: async (name) => void secrets.delete(name),
  };
  return { secrets, backend };
}

const unreachableBackend: SecretBackend = {
  get: () => Promise.reject(new Error('no secret service')),
  set: () => Promise.reject(new Error('no secret service')),
  remove: () => Promise.reject(new Error('no secret service')),
};

describe('auth token accessor', () => {
  let host: TestHost | undefined;
  beforeEach(() => localStorage.clear());
  afterEach(() => {
    host?.uninstall();
    host = undefined;
    vi.restoreAllMocks();
  });

  it('moves a token found in local storage into the secret store', async () => {
    localStorage.setItem(AUTH_TOKEN_KEY, 'tok-1');
    const { secrets, backend } = memoryBackend({ [AUTH_TOKEN_KEY]: 'older' });
    const token = createAuthTokenAccessor(backend);
    expect(await token.get()).toBe('tok-1');
    expect(secrets.get(AUTH_TOKEN_KEY)).toBe('tok-1');
    expect(localStorage.getItem(AUTH_TOKEN_KEY)).toBeNull();
  });

  it('reads, replaces and removes the token in the secret store', async () => {
    const { secrets, backend } = memoryBackend({ [AUTH_TOKEN_KEY]: 'stored' });
    const token = createAuthTokenAccessor(backend);
    expect(await token.get()).toBe('stored');
    void token.set('next');
    void token.remove();
    expect(await token.get()).toBeNull();
    expect(secrets.has(AUTH_TOKEN_KEY)).toBe(false);
    await token.set('again');
    expect(secrets.get(AUTH_TOKEN_KEY)).toBe('again');
    await token.set('');
    expect(await token.get()).toBeNull();
  });

  it('keeps the token in memory only, says so once and never logs it, when no secret store answers', async () => {
    localStorage.setItem(AUTH_TOKEN_KEY, 'secret-abc');
    const logs = [vi.spyOn(console, 'warn'), vi.spyOn(console, 'error'), vi.spyOn(console, 'log')];
    logs.forEach((log) => log.mockImplementation(() => {}));
    const token = createAuthTokenAccessor(unreachableBackend);
    expect(await token.get()).toBe('secret-abc');
    await token.set('secret-def');
    expect(await token.get()).toBe('secret-def');
    // The older copy stays until a store takes it; the new token is never written in the clear.
    expect(localStorage.getItem(AUTH_TOKEN_KEY)).toBe('secret-abc');
    expect(logs[0]).toHaveBeenCalledTimes(1);
    expect(logs[0]).toHaveBeenCalledWith(MEMORY_ONLY_WARNING);
    const printed = JSON.stringify(logs.flatMap((log) => log.mock.calls));
    expect(printed).not.toMatch(/secret-(abc|def)/);
  });

  it('reads "unavailable", not "absent", while the store does not answer, and reads again next time', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { secrets, backend } = memoryBackend({ [AUTH_TOKEN_KEY]: 'kept' });
    let answering = false;
    const flaky: SecretBackend = { ...backend, get: (name) => (answering ? backend.get(name) : Promise.reject(new Error('locked'))) };
    const token = createAuthTokenAccessor(flaky);
    expect(await token.read()).toEqual({ kind: 'unavailable' });
    expect(await token.get()).toBeNull();
    expect(await token.isAbsent()).toBe(false);
    answering = true;
    expect(await token.read()).toEqual({ kind: 'token', token: 'kept' });
    await token.remove();
    expect(await token.read()).toEqual({ kind: 'absent' });
    expect(await token.isAbsent()).toBe(true);
    expect(secrets.size).toBe(0);
  });

  it('removes the plain copy only after the store has taken it', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    localStorage.setItem(AUTH_TOKEN_KEY, 'plain-1');
    const { secrets, backend } = memoryBackend();
    let accepting = false;
    const token = createAuthTokenAccessor({
      ...backend,
      set: (name, value) => (accepting ? backend.set(name, value) : Promise.reject(new Error('locked'))),
    });
    expect(await token.read()).toEqual({ kind: 'token', token: 'plain-1' });
    expect(localStorage.getItem(AUTH_TOKEN_KEY)).toBe('plain-1');
    accepting = true;
    await token.set('tok-2');
    expect(secrets.get(AUTH_TOKEN_KEY)).toBe('tok-2');
    expect(localStorage.getItem(AUTH_TOKEN_KEY)).toBeNull();
  });

  it('talks to the host through the secret built-ins under the token name', async () => {
    host = installTestHost({ 'secret:get': 'from-host' });
    localStorage.setItem(AUTH_TOKEN_KEY, 'plain');
    const token = createAuthTokenAccessor(secretStore);
    await token.get();
    await token.remove();
    expect(host.calls.map(({ name, args }) => ({ name, args }))).toEqual([
      { name: 'secret:set', args: { name: AUTH_TOKEN_KEY, value: 'plain' } },
      { name: 'secret:remove', args: { name: AUTH_TOKEN_KEY } },
    ]);
  });
});
