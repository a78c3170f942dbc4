// Tells the server every minute that the pet runs and whether its user is
// active. Failures are ignored; the version is asked once and kept, and asked
// again at the next beat when it could not be had.
import type { HeartbeatBody } from '../api/endpoints';
import type { Timers } from './timers';

export const HEARTBEAT_INTERVAL_MS = 60000;
export const ACTIVE_IDLE_LIMIT_SECONDS = 300;

export type Platform = 'windows' | 'darwin' | 'linux' | 'unknown';

/** The platform name the server knows, from the web view's own description. */
export function platformOf(description: string): Platform {
  if (/mac|darwin/i.test(description)) return 'darwin';
  if (/win/i.test(description)) return 'windows';
  if (/linux|x11/i.test(description)) return 'linux';
  return 'unknown';
}

export interface HeartbeatDeps {
  userId: string;
  idleSeconds(): number;
  version(): Promise<string>;
  platform: Platform;
  send(body: HeartbeatBody): Promise<unknown>;
  timers: Timers;
}

export function startHeartbeat(deps: HeartbeatDeps): () => void {
  let version: string | null = null;
  let stopped = false;
  let timer: unknown = null;

  const askVersion = async (): Promise<string | null> => {
    if (version !== null) return version;
    try {
      const answer = await deps.version();
      if (typeof answer === 'string' && answer !== '') version = answer;
    } catch {
      // Sent as null; asked again at the next beat.
    }
    return version;
  };

  const beat = async () => {
    const idleSeconds = deps.idleSeconds();
    const body: HeartbeatBody = {
      userId: deps.userId,
      isActive: idleSeconds < ACTIVE_IDLE_LIMIT_SECONDS,
      idleSeconds,
      version: await askVersion(),
      platform: deps.platform,
    };
    if (!stopped) await deps.send(body).catch(() => {});
  };

  const tick = () => {
    timer = deps.timers.setTimeout(tick, HEARTBEAT_INTERVAL_MS);
    void beat();
  };
  tick();

  return () => {
    stopped = true;
    if (timer !== null) deps.timers.clearTimeout(timer);
  };
}
