import { createParser, type EventSourceMessage } from 'eventsource-parser';

export interface TestStream {
  status: number;
  headers: Headers;
  messages: EventSourceMessage[];
  comments: string[];
  /** Resolves with the first message (already received or coming) that passes the test. */
  next(test?: (message: EventSourceMessage) => boolean, timeoutMs?: number): Promise<EventSourceMessage>;
  waitForComment(text: string, timeoutMs?: number): Promise<void>;
  close(): void;
}

/** Opens a Server-Sent Events stream with fetch, as the pet does (bearer token in a header). */
export async function openStream(url: string, headers: Record<string, string>): Promise<TestStream> {
  const abort = new AbortController();
  const response = await fetch(url, { headers, signal: abort.signal });
  const messages: EventSourceMessage[] = [];
  const comments: string[] = [];
  const waiters = new Set<() => void>();
  const wake = () => waiters.forEach((waiter) => waiter());
  const parser = createParser({
    onEvent: (message) => (messages.push(message), wake()),
    onComment: (comment) => (comments.push(comment.trim()), wake()),
  });
  if (response.body) {
    const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
    void (async () => {
      try {
        for (;;) {
          const { value, done } = await reader.read();
          if (done) return;
          parser.feed(value);
        }
      } catch {
        // closed by the test
      }
    })();
  }

  const waitFor = <T>(find: () => T | undefined, timeoutMs: number, what: string) =>
    new Promise<T>((resolve, reject) => {
      const check = () => {
        const found = find();
        if (found === undefined) return;
        clearTimeout(timer);
        waiters.delete(check);
        resolve(found);
      };
      const timer = setTimeout(() => {
        waiters.delete(check);
        reject(new Error(`no ${what} within ${timeoutMs} ms`));
      }, timeoutMs);
      waiters.add(check);
      check();
    });

  return {
    status: response.status,
    headers: response.headers,
    messages,
    comments,
    next: (test = () => true, timeoutMs = 5000) => waitFor(() => messages.find(test), timeoutMs, 'matching message'),
    waitForComment: (text, timeoutMs = 5000) =>
      waitFor(() => (comments.includes(text) ? true : undefined), timeoutMs, `comment "${text}"`).then(() => {}),
    close: () => abort.abort(),
  };
}
