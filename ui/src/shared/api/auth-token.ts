// The signed-in user's bearer token, kept in the desktop's secret store under
// `pet-auth-token`. Every reader and writer goes through this accessor.
//
// A token left in plain local storage by an older version is moved into the
// secret store on first use. When no secret store can be reached the token
// lives in memory for this run only; it is never written in the clear.
import { secretStore } from '../host/secret-store';
import { readKey, removeKey } from '../storage/local-storage';
import { AUTH_TOKEN_KEY } from '../storage/settings';

export interface SecretBackend {
  get(name: string): Promise<string | null>;
  set(name: string, value: string): Promise<unknown>;
  remove(name: string): Promise<unknown>;
}

export interface AuthTokenAccessor {
  /** The stored token, or null when nobody is signed in. */
  get(): Promise<string | null>;
  /** Stores the token; an empty token removes it. */
  set(token: string): Promise<void>;
  remove(): Promise<void>;
}

export const MEMORY_ONLY_WARNING =
  'no secret store is reachable: the sign-in is kept in memory and will not survive a restart';

export function createAuthTokenAccessor(backend: SecretBackend): AuthTokenAccessor {
  let token: string | null = null;
  let warned = false;
  let queue: Promise<void> | null = null;

  const unreachable = () => {
    if (!warned) console.warn(MEMORY_ONLY_WARNING);
    warned = true;
  };

  const load = async () => {
    const plain = readKey(AUTH_TOKEN_KEY);
    if (plain !== null) {
      removeKey(AUTH_TOKEN_KEY);
      if (plain !== '') {
        token = plain;
        await backend.set(AUTH_TOKEN_KEY, plain).catch(unreachable);
        return;
      }
    }
    token = await backend.get(AUTH_TOKEN_KEY).then(
      (value) => (typeof value === 'string' && value !== '' ? value : null),
      () => (unreachable(), null),
    );
  };

  // Operations run one after another, the first load before all of them, so
  // a sign-out right after a sign-in cannot be overtaken by it.
  const run = (operation: () => Promise<void>): Promise<void> => {
    queue = (queue ?? load()).then(operation, operation);
    return queue;
  };

  const store = (value: string | null) =>
    run(async () => {
      token = value;
      const saved = value === null ? backend.remove(AUTH_TOKEN_KEY) : backend.set(AUTH_TOKEN_KEY, value);
      await saved.catch(unreachable);
    });

  return {
    get: async () => {
      await run(async () => {});
      return token;
    },
    set: (value) => store(value === '' ? null : value),
    remove: () => store(null),
  };
}

export const authToken: AuthTokenAccessor = createAuthTokenAccessor(secretStore);
