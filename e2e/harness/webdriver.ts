// WebDriver attached to the running program's pet window (WebKitWebDriver
// in attach mode), to run script in the page.
import type { Program } from './program';
import { freePort } from './ports';
import { start, waitFor, type Started } from './processes';

export interface PageDriver {
  /** Runs `script` (a function body) in the page and answers its return value. */
  execute<T>(script: string, ...args: unknown[]): Promise<T>;
  /** Like execute, for a body that awaits: `return await …` works. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T>;
  url(): Promise<string>;
  /** Clicks the first element matching `selector` as WebDriver does: a click the page takes for the user's. */
  click(selector: string): Promise<void>;
  /** The page as WebDriver draws it: a PNG, transparent where the page draws nothing. */
  screenshot(): Promise<Buffer>;
  close(): Promise<void>;
}

export async function attachDriver(program: Program): Promise<PageDriver> {
  const port = await freePort();
  const driver: Started = start('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${program.inspectorPort}`]);
  const base = `http://127.0.0.1:${port}`;

  const request = async (method: string, path: string, body?: unknown) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: unknown };
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };

  const session = await waitFor(
    'a WebDriver session on the pet window',
    async () => (await request('POST', '/session', { capabilities: { alwaysMatch: {} } })) as { sessionId: string },
    30_000,
  );
  const path = `/session/${session.sessionId}`;

  return {
    execute: (script, ...args) => request('POST', `${path}/execute/sync`, { script, args }) as Promise<never>,
    executeAsync: (script, ...args) =>
      request('POST', `${path}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 (async () => { ${script} })(...Array.from(arguments).slice(0, -1))
                   .then((value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`,
        args,
      }).then((answer) => {
        const { value, error } = answer as { value?: unknown; error?: string };
        if (error !== undefined) throw new Error(error);
        return value as never;
      }),
    url: () => request('GET', `${path}/url`) as Promise<string>,
    async click(selector) {
      const found = (await request('POST', `${path}/element`, { using: 'css selector', value: selector })) as Record<string, string>;
      await request('POST', `${path}/element/${Object.values(found)[0]}/click`, {});
    },
    screenshot: async () => Buffer.from((await request('GET', `${path}/screenshot`)) as string, 'base64'),
    async close() {
      await request('DELETE', path).catch(() => {});
      await driver.stop();
    },
  };
}

/** The page's own call to the host, as the page makes it. */
export function hostCall(kind: 'command' | 'builtin', name: string, args: Record<string, unknown> = {}): string {
  return `return await window.webkit.messageHandlers.plumwick.postMessage(${JSON.stringify(
    JSON.stringify({ kind, name, args }),
  )});`;
}
