// The one way the page sends commands to the host. It waits until the host's
// channel is there and turns any failure into a log line, so a caller never
// has to catch: it learns from the outcome whether the command went through.
import { invoke, type HostCommand, type HostCommands } from './core';
import { hostAvailable } from './transport';

export type InvokeOutcome<T> = { ok: true; value: T } | { ok: false; error: unknown };

type CommandArgs<C extends HostCommand> = HostCommands[C]['args'] extends Record<string, never>
  ? []
  : [HostCommands[C]['args']];

const CHANNEL_POLL_MS = 25;
/** How long a command waits for the channel before it counts as failed. */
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

export async function invokeHost<C extends HostCommand>(
  command: C,
  ...args: CommandArgs<C>
): Promise<InvokeOutcome<HostCommands[C]['result']>> {
  try {
    await whenChannelReady();
    return { ok: true, value: await invoke(command, ...args) };
  } catch (error) {
    console.error('invoke failed:', command, error);
    return { ok: false, error };
  }
}
