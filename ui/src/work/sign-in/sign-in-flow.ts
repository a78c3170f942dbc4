// One sign-in at a time: hide the pet, open the server's sign-in page in the
// browser, and ask the server every 2000 ms whether the attempt has ended.
// The first ending answer wins; later answers, those of an earlier attempt
// included, are dropped. On success the token is stored, and only once it is
// stored is the window shown and the user set, so the shell's token check
// never sees the user first.
//
// Bounds the server does not give: a poll unanswered after 10 s is aborted,
// and an attempt the server forgot ends as expired after 10 minutes, so the
// button is never left disabled until restart.
import type { AuthPollResponse, User } from '../../shared/api/records';
import { signInAddress } from '../../shared/api/endpoints';
import { isAllowedServerAddress } from '../../shared/storage/server-address-policy';

export const POLL_EVERY_MS = 2000;
export const POLL_TIMEOUT_MS = 10000;
export const ATTEMPT_LIMIT_MS = 10 * 60 * 1000;

export interface SignInTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

export interface SignInDeps {
  /** The API base URL as it stood when the page loaded. */
  base: string;
  makeState(): string;
  openInBrowser(address: string): Promise<boolean>;
  hideWindow(): Promise<unknown>;
  showWindow(): Promise<unknown>;
  poll(base: string, state: string, signal: AbortSignal): Promise<AuthPollResponse>;
  storeToken(token: string): Promise<void>;
  setUser(user: User): void;
  onWaiting(waiting: boolean): void;
  timers: SignInTimers;
}

export interface SignInFlow {
  start(): void;
  /** The screen is gone: stop polling and abort what is in flight. */
  dispose(): void;
}

type Ending = { kind: 'completed'; user: User; token: string | null } | { kind: 'expired' };

/** What an answer says: the attempt's end, or null while it is still open. */
export function readPollAnswer(answer: AuthPollResponse): Ending | null {
  if (answer.status === 'expired') return { kind: 'expired' };
  const user = answer.user;
  if (answer.status !== 'completed' || typeof user !== 'object' || user === null || typeof user.sub !== 'string') return null;
  return {
    kind: 'completed',
    user: {
      id: user.sub,
      name: typeof user.name === 'string' ? user.name : '',
      levelKey: typeof user.levelKey === 'string' ? user.levelKey : null,
      isActive: true,
    },
    token: typeof answer.token === 'string' && answer.token !== '' ? answer.token : null,
  };
}

interface Attempt {
  ended: boolean;
  interval: unknown;
  limit: unknown;
  /** Polls in flight, each with its 10 s bound. */
  polls: Map<AbortController, unknown>;
}

export function createSignInFlow(deps: SignInDeps): SignInFlow {
  const { timers } = deps;
  let attempt: Attempt | null = null;
  let disposed = false;

  const close = (current: Attempt) => {
    current.ended = true;
    timers.clearInterval(current.interval);
    timers.clearTimeout(current.limit);
    for (const [poll, bound] of current.polls) {
      timers.clearTimeout(bound);
      poll.abort();
    }
    current.polls.clear();
    if (attempt === current) attempt = null;
  };

  const end = async (current: Attempt, ending: Ending) => {
    if (current.ended) return;
    close(current);
    deps.onWaiting(false);
    if (ending.kind === 'completed' && ending.token !== null) {
      await deps.storeToken(ending.token).catch((error: unknown) => console.error('sign-in: the token could not be stored:', error));
    }
    await deps.showWindow().catch(() => {});
    if (ending.kind === 'completed' && !disposed) deps.setUser(ending.user);
  };

  const pollOnce = async (current: Attempt, state: string) => {
    const controller = new AbortController();
    const bound = timers.setTimeout(() => controller.abort(), POLL_TIMEOUT_MS);
    current.polls.set(controller, bound);
    try {
      const ending = readPollAnswer(await deps.poll(deps.base, state, controller.signal));
      if (ending) await end(current, ending);
    } catch {
      // Unreachable server, a bad answer or a timeout: the next poll follows.
    } finally {
      timers.clearTimeout(bound);
      current.polls.delete(controller);
    }
  };

  const start = async () => {
    if (attempt !== null || disposed) return;
    const state = deps.makeState();
    const current: Attempt = { ended: false, interval: null, limit: null, polls: new Map() };
    attempt = current;
    deps.onWaiting(true);
    current.interval = timers.setInterval(() => void pollOnce(current, state), POLL_EVERY_MS);
    current.limit = timers.setTimeout(() => void end(current, { kind: 'expired' }), ATTEMPT_LIMIT_MS);
    // A base whose polls would be refused (plain HTTP off this machine) ends the attempt at once.
    if (!isAllowedServerAddress(deps.base)) return void (await end(current, { kind: 'expired' }));
    await deps.hideWindow().catch(() => {});
    if (current.ended) return;
    const opened = await deps.openInBrowser(signInAddress(deps.base, state)).catch(() => false);
    if (!opened) await end(current, { kind: 'expired' });
  };

  return {
    start: () => void start(),
    dispose: () => {
      disposed = true;
      if (attempt) close(attempt);
    },
  };
}
