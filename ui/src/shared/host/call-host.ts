// The one way the page calls the host, for its commands and its built-in
// operations alike. It waits until the host's channel is there and turns any
// failure into a log line, so a caller never has to catch: it learns from the
// outcome whether the call went through.
import { hostAvailable, postToHost } from './channel';
import type { HostCallArgs, HostCallName, HostCallResult } from './host-calls';

export type HostOutcome<T> = { ok: true; value: T } | { ok: false; error: unknown };

const CHANNEL_POLL_MS = 25;
/** How long a call waits for the channel before it counts as failed. */
export const CHANNEL_WAIT_MS = 3000;

let channelReady: Promise<void> | null = null;

/** Resolves once the host's channel exists; fails when it does not appear in time. */
export function whenChannelReady(): Promise<void> {
  if (hostAvailable()) return Promise.resolve();
  channelReady ??= new Promise<void>((resolve, reject) => {
    const started = Date.now();
    const check = () => {
      if (hostAvailable()) return resolve();
      if (Date.now() - started >= CHANNEL_WAIT_MS) return reject(new Error('the native host is not available'));
      setTimeout(check, CHANNEL_POLL_MS);
    };
    check();
  }).finally(() => {
    channelReady = null;
  });
  return channelReady;
}

export async function callHost<N extends HostCallName>(
  name: N,
  ...args: HostCallArgs<N>
): Promise<HostOutcome<HostCallResult<N>>> {
  try {
    // Posted in the same turn when the channel is there, so calls leave in
    // the order and at the moment they are made.
    if (!hostAvailable()) await whenChannelReady();
    // Built-in operations are the names of the form `facility:operation`.
    const kind = name.includes(':') ? 'builtin' : 'command';
    return { ok: true, value: (await postToHost(kind, name, { ...args[0] })) as HostCallResult<N> };
  } catch (error) {
    console.error('invoke failed:', name, error);
    return { ok: false, error };
  }
}

/** The value of a call that went through; throws the host's error otherwise. */
export function valueOf<T>(outcome: HostOutcome<T>): T {
  if (!outcome.ok) throw outcome.error;
  return outcome.value;
}
