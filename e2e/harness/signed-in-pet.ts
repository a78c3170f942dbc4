// A signed-in pet for shell tests: the reference project server with a data
// file of its own, a secret service on the desktop's session bus (so the
// token outlives a page reload), and a page signed in with a token the
// server issued for a demo user.
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import type { Desktop } from './desktop';
import { start, waitFor, type Started } from './processes';
import { hostCall, type PageDriver } from './webdriver';

const serverDir = fileURLToPath(new URL('../../server', import.meta.url));
const tsx = join(serverDir, 'node_modules/.bin/tsx');

export interface ReferenceServer {
  api: string;
  /** `[user id, token]` of a fresh token for a demo user. */
  token(login: string): Promise<[string, string]>;
  stop(): Promise<void>;
}

export async function startReferenceServer(): Promise<ReferenceServer> {
  const dir = mkdtempSync(join(tmpdir(), 'plumwick-e2e-server-'));
  const data = join(dir, 'server.sqlite');
  const server = start(tsx, ['src/main.ts', 'start', '--port', '0', '--data', data], { cwd: serverDir });
  const api = await waitFor('the reference server', () => /API (http:\/\/\S+)/.exec(server.stdout())?.[1], 30_000);
  return {
    api,
    async token(login) {
      const { stdout } = await promisify(execFile)(tsx, ['src/main.ts', 'token', login, '--data', data], { cwd: serverDir });
      return stdout.trim().split(' ') as [string, string];
    },
    async stop() {
      await server.stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** gnome-keyring's secret service with an unlocked, empty-password keyring. */
export function startSecretService(desktop: Desktop): Started {
  const keyring = start('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env: desktop.env,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  keyring.child.stdin!.end('');
  return keyring;
}

export interface SignIn {
  login?: string;
  /** Further local settings, e.g. `pet-position`. */
  storage?: Record<string, string>;
}

/** Signs the page in and reloads it; resolves once the full pet or the mini bar is shown. */
export async function signIn(page: PageDriver, server: ReferenceServer, options: SignIn = {}): Promise<void> {
  const [id, token] = await server.token(options.login ?? 'wanghao');
  await page.executeAsync(hostCall('builtin', 'secret:set', { name: 'pet-auth-token', value: token }));
  const storage = {
    'pet-api-url': server.api,
    'pet-user': JSON.stringify({ state: { user: { id, name: options.login ?? 'wanghao', levelKey: null, isActive: true } }, version: 0 }),
    'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
    ...options.storage,
  };
  await page.execute(
    `for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value); location.reload();`,
    storage,
  );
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
