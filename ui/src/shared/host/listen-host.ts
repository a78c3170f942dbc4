// The one way the page listens to host events. The host queues an event until
// the page listens for its name, so nothing sent during start-up is lost.
import { callHost, type HostOutcome } from './call-host';
import { addEventHandler, hasEventHandlers, type HostEventHandler } from './channel';
import type { HostEventName, HostEvents } from './host-events';

export type Unlisten = () => void;

/** Hands every `event` to `handler` from now on; the outcome holds the function that stops it. */
export async function listenToHost<E extends HostEventName>(
  event: E,
  handler: (payload: HostEvents[E]) => void,
): Promise<HostOutcome<Unlisten>> {
  const remove = addEventHandler(event, handler as HostEventHandler);
  const asked = await callHost('event:listen', { event });
  if (!asked.ok) {
    remove();
    return asked;
  }
  return { ok: true, value: () => unlisten(event, remove) };
}

function unlisten(event: HostEventName, remove: () => void): void {
  remove();
  if (!hasEventHandlers(event)) void callHost('event:unlisten', { event });
}
