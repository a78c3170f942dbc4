// The script API for host events. The host queues an event until the page
// listens for its name, so nothing sent during start-up is lost.
import { addEventHandler, call, hasEventHandlers, type HostEventHandler } from './transport';

export type HostEvent = 'input-activity' | 'cursor-pet-enter' | 'cursor-pet-leave' | 'tray-action';

export type UnlistenFn = () => void;

export async function listen(event: HostEvent, handler: HostEventHandler): Promise<UnlistenFn> {
  const remove = addEventHandler(event, handler);
  try {
    await call('builtin', 'event:listen', { event });
  } catch (error) {
    remove();
    throw error;
  }
  return () => unlisten(event, remove);
}

function unlisten(event: HostEvent, remove: () => void): void {
  remove();
  if (!hasEventHandlers(event)) call('builtin', 'event:unlisten', { event }).catch(() => {});
}

/** Sends an event to every listener of the application, this page included. */
export function emit(event: string, payload: unknown = null): Promise<void> {
  return call('builtin', 'event:emit', { event, payload }).then(() => undefined);
}
