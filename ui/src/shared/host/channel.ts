// The page's raw end of the channel to the native host. Calls go out as one
// JSON text and come back as a promise of the reply value; the host delivers
// events as a name and a JSON payload. Only the modules of this folder use it:
// the rest of the page calls through `callHost` and listens through
// `listenToHost`. Which web view carries the messages is decided here alone:
// - WebKitGTK: the script-message handler `plumwick`, whose reply is the
//   call's promise; events arrive by the host calling `dispatch`.
// - WebView2: `chrome.webview.postMessage` out; the host posts back web
//   messages `{id, ok, value | error}` for replies and `{event, payload}` for events.

export type CallKind = 'command' | 'builtin';

interface ReplyingHandler {
  postMessage(message: string): Promise<unknown>;
}

export interface WebMessageEvent {
  data: unknown;
}

export interface WebViewMessages {
  postMessage(message: string): void;
  addEventListener(type: 'message', listener: (event: WebMessageEvent) => void): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, ReplyingHandler | undefined> };
    chrome?: { webview?: WebViewMessages };
    __plumwickHost?: { dispatch(name: string, payloadJson: string): void };
  }
}

const HANDLER = 'plumwick';

export type HostEventHandler = (payload: unknown) => void;

const handlers = new Map<string, Set<HostEventHandler>>();

type Send = (message: { kind: CallKind; name: string; args: Record<string, unknown> }) => Promise<unknown>;

function webkitHandler(): ReplyingHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.[HANDLER];
}

interface Pending {
  resolve(value: unknown): void;
  reject(error: Error): void;
}

// One listener per WebView2 channel object, so that a page that replaces it
// (tests do) gets its replies too.
const webMessageChannels = new WeakMap<WebViewMessages, Send>();

function webMessageSend(webview: WebViewMessages): Send {
  const known = webMessageChannels.get(webview);
  if (known) return known;
  const pending = new Map<number, Pending>();
  let nextId = 1;
  webview.addEventListener('message', ({ data }) => {
    if (typeof data !== 'object' || data === null) return;
    const message = data as { id?: unknown; ok?: unknown; value?: unknown; error?: unknown; event?: unknown; payload?: unknown };
    if (typeof message.event === 'string') {
      deliver(message.event, message.payload ?? null);
      return;
    }
    if (typeof message.id !== 'number') return;
    const call = pending.get(message.id);
    if (!call) return;
    pending.delete(message.id);
    if (message.ok === true) call.resolve(message.value ?? null);
    else call.reject(new Error(typeof message.error === 'string' ? message.error : 'the host refused the call'));
  });
  const send: Send = (message) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      webview.postMessage(JSON.stringify({ id, ...message }));
    });
  webMessageChannels.set(webview, send);
  return send;
}

function channel(): Send | undefined {
  const handler = webkitHandler();
  if (handler) return (message) => handler.postMessage(JSON.stringify(message));
  const webview = typeof window === 'undefined' ? undefined : window.chrome?.webview;
  return webview ? webMessageSend(webview) : undefined;
}

export function hostAvailable(): boolean {
  return channel() !== undefined;
}

export function postToHost(kind: CallKind, name: string, args: Record<string, unknown>): Promise<unknown> {
  const send = channel();
  if (!send) return Promise.reject(new Error('the native host is not available'));
  return send({ kind, name, args });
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

function deliver(name: string, payload: unknown): void {
  for (const handler of [...(handlers.get(name) ?? [])]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(`handler of host event ${name} failed:`, error);
    }
  }
}

function dispatch(name: string, payloadJson: string): void {
  let payload: unknown;
  try {
    payload = JSON.parse(payloadJson);
  } catch {
    console.error('host event with a payload that is not JSON:', name);
    return;
  }
  deliver(name, payload);
}

if (typeof window !== 'undefined') {
  window.__plumwickHost = { dispatch };
  // Listen from the start, so that no event posted before the first call is missed.
  channel();
}
