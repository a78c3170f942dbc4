// The signed-in user's bearer token, kept in the desktop's secret store under
// `pet-auth-token`. Every reader and writer goes through this accessor.
//
// A secret store that does not answer is not the same as one that holds no
// token: `read` tells "unavailable" apart from "absent", and reads again next
// time, so one failed keyring read at start does not sign the user out.
// A token left in plain local storage by an older version is moved into the
// secret store, and the plain copy is removed only once the store has taken
// it. When no secret store accepts a new token it lives in memory for this run
// only; it is never written in the clear.
import { secretStore } from '../host/secret-store';
import { readKey, removeKey } from '../storage/local-storage';
import { AUTH_TOKEN_KEY } from '../storage/settings';

export interface SecretBackend {
  get(name: string): Promise<string | null>;
  set(name: string, value: string): Promise<unknown>;
  remove(name: string): Promise<unknown>;
}

export type TokenReading = { kind: 'token'; token: string } | { kind: 'absent' } | { kind: 'unavailable' };

export interface AuthTokenAccessor {
  /** The stored token, "absent" when nobody is signed in, or "unavailable" when the store did not answer. */
  read(): Promise<TokenReading>;
  /** The stored token, or null when there is none to send (absent or unavailable). */
  get(): Promise<string | null>;
  /** True only when the store answered that it holds no token: the check that may sign a user out. */
  isAbsent(): Promise<boolean>;
  /** Stores the token and resolves once it is stored; an empty token removes it. */
  set(token: string): Promise<void>;
  remove(): Promise<void>;
}

export const MEMORY_ONLY_WARNING =
  'no secret store is reachable: the sign-in is kept in memory and will not survive a restart';

export function createAuthTokenAccessor(backend: SecretBackend): AuthTokenAccessor {
  // undefined: not read yet, or the store did not answer.
  let token: string | null | undefined;
  let warned = false;
  let queue: Promise<void> = Promise.resolve();

  const unreachable = () => {
    if (!warned) console.warn(MEMORY_ONLY_WARNING);
    warned = true;
  };

  const load = async () => {
    if (token !== undefined) return;
    const plain = readKey(AUTH_TOKEN_KEY);
    if (plain !== null && plain !== '') {
      token = plain;
      await backend.set(AUTH_TOKEN_KEY, plain).then(() => removeKey(AUTH_TOKEN_KEY), unreachable);
      return;
    }
    if (plain === '') removeKey(AUTH_TOKEN_KEY);
    token = await backend.get(AUTH_TOKEN_KEY).then(
      (value) => (typeof value === 'string' && value !== '' ? value : null),
      () => (unreachable(), undefined),
    );
  };

  // Operations run one after another, so a sign-out right after a sign-in
  // cannot be overtaken by it.
  const run = (operation: () => Promise<void>): Promise<void> => {
    queue = queue.then(operation, operation);
    return queue;
  };

  const store = (value: string | null) =>
    run(async () => {
      token = value;
      if (value === null) {
        removeKey(AUTH_TOKEN_KEY);
        await backend.remove(AUTH_TOKEN_KEY).catch(unreachable);
      } else {
        await backend.set(AUTH_TOKEN_KEY, value).then(() => removeKey(AUTH_TOKEN_KEY), unreachable);
      }
    });

  const read = async (): Promise<TokenReading> => {
    await run(load);
    if (token === undefined) return { kind: 'unavailable' };
    return token === null ? { kind: 'absent' } : { kind: 'token', token };
  };

  return {
    read,
    get: async () => {
      const reading = await read();
      return reading.kind === 'token' ? reading.token : null;
    },
    isAbsent: async () => (await read()).kind === 'absent',
    set: (value) => store(value === '' ? null : value),
    remove: () => store(null),
  };
}

export const authToken: AuthTokenAccessor = createAuthTokenAccessor(secretStore);
