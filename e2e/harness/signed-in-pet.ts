// A signed-in pet for shell tests: a secret service on the desktop's session
// bus (so the token outlives a page reload), and a page signed in with a
// token the reference server issued for a demo user.
import type { ServerProcess } from '../../server/test/serverProcess';
import { waitFor, type Started } from './processes';
import { hostCall, type PageDriver } from './webdriver';

/**
 * gnome-keyring's secret service, started on the desktop by `spawn`, with its
 * login keyring made and unlocked from a password on its input. (With no
 * password it waits for a prompt that never comes, and so does every caller.)
 */
export function startSecretService(spawn: (command: string, args: string[]) => Started): Started {
  return spawn('sh', ['-c', 'printf e2e | exec gnome-keyring-daemon --unlock --components=secrets --foreground']);
}

export interface SignIn {
  login?: string;
  /** Further local settings, e.g. `pet-position`. */
  storage?: Record<string, string>;
}

/** Signs the page in and reloads it; resolves once the full pet or the mini bar is shown. */
export async function signIn(page: PageDriver, server: ServerProcess, options: SignIn = {}): Promise<void> {
  const login = options.login ?? 'wanghao';
  const { userId, token } = await server.token(login);
  await waitFor('the secret store', () =>
    page.executeAsync(hostCall('builtin', 'secret:set', { name: 'pet-auth-token', value: token })).then(() => true, () => undefined),
  );
  const storage = {
    'pet-api-url': server.api,
    'pet-user': JSON.stringify({ state: { user: { id: userId, name: login, levelKey: null, isActive: true } }, version: 0 }),
    'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
    ...options.storage,
  };
  await page.execute(`for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value); location.reload();`, storage);
  await waitForPage(page, '[data-testid="pet-hit-area"], [data-testid="mini-bar"]');
}

/** Waits until an element matching `selector` is in the page; answers its rectangle in CSS pixels. */
export function waitForPage(page: PageDriver, selector: string, timeoutMs = 20_000) {
  return waitFor(
    `"${selector}" in the page`,
    () =>
      page
        .execute<{ x: number; y: number; width: number; height: number } | null>(
          `const el = document.querySelector(arguments[0]);
           if (!el) return null;
           const r = el.getBoundingClientRect();
           return { x: r.x, y: r.y, width: r.width, height: r.height };`,
          selector,
        )
        .catch(() => null),
    timeoutMs,
  );
}

/** Points the page at `api` with nobody signed in; resolves once the sign-in screen shows. */
export async function openSignInScreen(page: PageDriver, api: string): Promise<void> {
  await page.execute(
    `localStorage.removeItem('pet-user'); localStorage.setItem('pet-api-url', arguments[0]); location.reload();`,
    api,
  );
  await waitForPage(page, '[data-testid="sign-in"] button:not([disabled])');
}
