// Opens the project server's web console in the default browser, signed in
// already when possible: the server grants a one-time hand-off value, which
// goes last in the query. No token, no request; any failure, no hand-off.
// Neither the token nor the hand-off value is ever written to the console.
import { authToken } from './auth-token';
import { endpoints } from './endpoints';
import type { HandoffResponse } from './records';
import { openInBrowser } from '../host/open-in-browser';
import { CONSOLE_URL } from '../storage/server-addresses';

export type ConsoleQuery = readonly (readonly [key: string, value: string])[];

export interface HandoffDeps {
  consoleUrl: string;
  hasToken(): Promise<boolean>;
  requestHandoff(): Promise<HandoffResponse>;
}

const pageDeps: HandoffDeps = {
  consoleUrl: CONSOLE_URL,
  hasToken: async () => (await authToken.get()) !== null,
  requestHandoff: endpoints.requestHandoff,
};

async function grantedHandoff(deps: HandoffDeps): Promise<string | null> {
  try {
    if (!(await deps.hasToken())) return null;
    const { state } = (await deps.requestHandoff()) ?? {};
    return typeof state === 'string' && state !== '' ? state : null;
  } catch {
    return null;
  }
}

/** The console address with the caller's query, in order, and `handoff` last when granted. */
export async function webConsoleAddress(query: ConsoleQuery = [], deps: HandoffDeps = pageDeps): Promise<string> {
  const handoff = await grantedHandoff(deps);
  const pairs = handoff === null ? query : [...query, ['handoff', handoff] as const];
  if (pairs.length === 0) return deps.consoleUrl;
  return `${deps.consoleUrl}?${pairs.map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(value)}`).join('&')}`;
}

/** Opens the console for one of its callers; failures are ignored. */
export async function openWebConsole(query: ConsoleQuery = []): Promise<void> {
  await openInBrowser(await webConsoleAddress(query)).catch(() => false);
}

/** Opens the console itself, with no query and no hand-off. */
export async function openConsoleWithoutHandoff(): Promise<void> {
  await openInBrowser(CONSOLE_URL).catch(() => false);
}
