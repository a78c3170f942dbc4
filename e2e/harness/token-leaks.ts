// Where a bearer token could leak and how to look for it: the token whole,
// its first 12 characters, percent-encoded and base64, in any text the test
// gathered (program output, logs, storage, files).
import { readFileSync } from 'node:fs';
import type { Desktop } from './desktop';
import { filesUnder } from './files-holding';

export function tokenForms(token: string): string[] {
  const bytes = Buffer.from(token);
  return [token, token.slice(0, 12), encodeURIComponent(token), bytes.toString('base64').replace(/=+$/, ''), bytes.toString('base64url')];
}

/** Every file in the desktop's data, cache and config folders but the secret store's keyrings, with its bytes as text. */
export function desktopFiles(desktop: Desktop): [string, string][] {
  return [
    ...filesUnder(desktop.env.XDG_DATA_HOME!).filter((path) => !path.includes('/keyrings/')),
    ...filesUnder(desktop.env.XDG_CACHE_HOME!),
    ...filesUnder(desktop.env.XDG_CONFIG_HOME!),
  ].map((path) => [path, readFileSync(path).toString('latin1')]);
}

/** "place: form…" for each form of `token` found in each named text; empty when none leaked. */
export function tokenLeaks(token: string, places: [string, string][]): string[] {
  return places.flatMap(([place, text]) => tokenForms(token).filter((form) => text.includes(form)).map((form) => `${place}: ${form.slice(0, 4)}…`));
}
