// The page's raw end of the channel to the native host. Calls go out as one
// JSON text through the web view's script-message handler and come back as a
// promise of the reply value; the host delivers events by calling `dispatch`.
// Only the modules of this folder use it: the rest of the page calls through
// `callHost` and listens through `listenToHost`.

export type CallKind = 'command' | 'builtin';

interface ReplyingHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, ReplyingHandler | undefined> };
    __plumwickHost?: { dispatch(name: string, payloadJson: string): void };
  }
}

const HANDLER = 'plumwick';

export type HostEventHandler = (payload: unknown) => void;

const handlers = new Map<string, Set<HostEventHandler>>();

export function hostAvailable(): boolean {
  return typeof window !== 'undefined' && window.webkit?.messageHandlers?.[HANDLER] !== undefined;
}

export function postToHost(kind: CallKind, name: string, args: Record<string, unknown>): Promise<unknown> {
  const handler = typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.[HANDLER];
  if (!handler) return Promise.reject(new Error('the native host is not available'));
  return handler.postMessage(JSON.stringify({ kind, name, args }));
}

export function addEventHandler(name: string, handler: HostEventHandler): () => void {
  let set = handlers.get(name);
  if (!set) handlers.set(name, (set = new Set()));
  set.add(handler);
  return () => {
    set.delete(handler);
    if (set.size === 0) handlers.delete(name);
  };
}

export function hasEventHandlers(name: string): boolean {
  return handlers.has(name);
}

function dispatch(name: string, payloadJson: string): void {
  let payload: unknown;
  try {
    payload = JSON.parse(payloadJson);
  } catch {
    console.error('host event with a payload that is not JSON:', name);
    return;
  }
  for (const handler of [...(handlers.get(name) ?? [])]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(`handler of host event ${name} failed:`, error);
    }
  }
}

if (typeof window !== 'undefined') window.__plumwickHost = { dispatch };
