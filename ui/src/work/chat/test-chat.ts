// A conversation store over in-memory storage, a hand-set clock and a server
// whose answers the test gives one by one.
import type { ThoughtCloudKind } from '../../shared/signals';
import { MemoryStorage } from '../../shared/storage/memory-storage';
import { createChatStorage } from './chat-storage';
import { createChatStore } from './conversation-store';

interface Call {
  userId: string;
  body: unknown;
  signal?: AbortSignal;
  answer(value: unknown): void;
  fail(error: Error): void;
}

/** Requests the store made, each waiting for the test to answer or fail it. */
export class ScriptedServer {
  readonly calls: Call[] = [];
  request = (userId: string, body: unknown, signal?: AbortSignal): Promise<unknown> =>
    new Promise((resolve, reject) => {
      signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      this.calls.push({ userId, body, signal, answer: resolve, fail: reject });
    });
  get last(): Call {
    return this.calls[this.calls.length - 1];
  }
}

export const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

export function chatFixture(options: { storage?: MemoryStorage; start?: number } = {}) {
  const storage = options.storage ?? new MemoryStorage();
  const clock = { now: options.start ?? 1_700_000_000_000 };
  const chat = new ScriptedServer();
  const confirm = new ScriptedServer();
  const cloud: ThoughtCloudKind[] = [];
  const logged: string[] = [];
  let seed = 7;
  const store = createChatStore({
    storage: createChatStorage(storage, (message) => logged.push(message)),
    now: () => clock.now,
    // A small linear congruential sequence: the same ids on every run.
    random: () => ((seed = (seed * 48271) % 2147483647), seed / 2147483647),
    sendChat: (userId, message, signal) => chat.request(userId, message, signal),
    confirmAction: (userId, action) => confirm.request(userId, action),
    thoughtCloud: (kind) => cloud.push(kind),
  });
  const say = (text: string) => {
    store.setInput(text);
    return store.send();
  };
  return { storage, clock, chat, confirm, cloud, logged, store, say, state: () => store.store.getState() };
}
