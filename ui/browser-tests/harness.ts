// Page-level tests run the built page in Debian's Chromium, served from
// loopback, with a stand-in for the native host's channel.
import { createServer, request as forward, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';

/** The page as `npm run build` leaves it. */
export const BUILT_PAGE = fileURLToPath(new URL('../dist', import.meta.url));

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.atlas': 'text/plain; charset=utf-8',
  '.skel': 'application/octet-stream',
};

export interface StaticSite {
  url: string;
  close(): Promise<void>;
  /** API requests passed on to `apiOrigin`, as "METHOD /path", in order. */
  apiRequests: string[];
}

/** Passes a request on to `origin` as it came, streaming the answer back (live event streams too). */
function passOn(origin: string, req: IncomingMessage, res: ServerResponse): void {
  const target = new URL(req.url ?? '/', origin);
  const out = forward(target, { method: req.method, headers: req.headers }, (answer) => {
    res.writeHead(answer.statusCode ?? 502, answer.headers);
    answer.pipe(res);
  });
  out.on('error', () => res.destroy());
  res.on('close', () => out.destroy());
  req.pipe(out);
}

/**
 * Serves a folder (by default the built page) on a free loopback port. With
 * `apiOrigin`, requests below /api go on to that server, so the page reaches
 * it from its own origin.
 */
export async function serveFolder(root: string, apiOrigin?: string): Promise<StaticSite> {
  const apiRequests: string[] = [];
  const server: Server = createServer(async (req, res) => {
    if (apiOrigin && (req.url ?? '').startsWith('/api/')) {
      apiRequests.push(`${req.method} ${req.url}`);
      return passOn(apiOrigin, req, res);
    }
    const path = normalize(decodeURIComponent((req.url ?? '/').split('?')[0])).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path === '/' ? 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  return {
    url: `http://127.0.0.1:${address.port}`,
    apiRequests,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** Headless Chromium with software WebGL; never downloads a browser. */
export function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

export interface BrowserOnSite {
  browser: Browser;
  site: StaticSite;
  close(): Promise<void>;
}

/** A loopback server for `folder` and Chromium; the server is ended again when Chromium fails to start. */
export async function openBrowserOn(folder: string, apiOrigin?: string): Promise<BrowserOnSite> {
  const site = await serveFolder(folder, apiOrigin);
  let browser: Browser;
  try {
    browser = await launchBrowser();
  } catch (error) {
    await site.close();
    throw error;
  }
  return {
    browser,
    site,
    close: async () => {
      await browser.close();
      await site.close();
    },
  };
}

export interface HostCall {
  kind: 'command' | 'builtin';
  name: string;
  args: Record<string, unknown>;
}

/**
 * Installs a stand-in for the host's channel before the page's scripts run.
 * `replies` maps a call name to the value the stand-in answers; other calls
 * answer null. Calls are recorded in `window.__hostCalls`.
 */
export async function installFakeHost(page: Page, replies: Record<string, unknown> = {}): Promise<void> {
  await page.addInitScript((answers: Record<string, unknown>) => {
    const calls: unknown[] = [];
    (window as unknown as { __hostCalls: unknown[] }).__hostCalls = calls;
    (window as unknown as { webkit: unknown }).webkit = {
      messageHandlers: {
        plumwick: {
          postMessage(message: string) {
            const call = JSON.parse(message);
            calls.push(call);
            return Promise.resolve(call.name in answers ? answers[call.name] : null);
          },
        },
      },
    };
  }, replies);
}

export function hostCalls(page: Page): Promise<HostCall[]> {
  return page.evaluate(() => (window as unknown as { __hostCalls: HostCall[] }).__hostCalls);
}

/** Delivers a host event to the page as the native host would. */
export function emitHostEvent(page: Page, name: string, payload: unknown): Promise<void> {
  return page.evaluate(
    ([event, json]) => window.__plumwickHost?.dispatch(event, json),
    [name, JSON.stringify(payload)] as const,
  );
}

export interface WebGLActivity {
  /** Times (page clock, ms) of every clear of a WebGL canvas: one per drawn frame. */
  clears: number[];
  /** Every WebGL context the page made, oldest first. */
  contexts: { width: number; height: number; lost: boolean; attached: boolean }[];
}

/** Records WebGL clears and contexts from before the page's scripts run. */
export async function recordWebGLActivity(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const record = window as unknown as { __glClears: number[]; __glContexts: WebGLRenderingContext[] };
    record.__glClears = [];
    record.__glContexts = [];
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      const clear = proto.clear;
      proto.clear = function (this: WebGLRenderingContext, mask: number) {
        record.__glClears.push(performance.now());
        return clear.call(this, mask);
      };
    }
    const getContext = HTMLCanvasElement.prototype.getContext as (this: HTMLCanvasElement, ...args: unknown[]) => unknown;
    (HTMLCanvasElement.prototype as unknown as { getContext: unknown }).getContext = function (this: HTMLCanvasElement, ...args: unknown[]) {
      const context = getContext.apply(this, args);
      if (context && /webgl/.test(String(args[0])) && !record.__glContexts.includes(context as WebGLRenderingContext)) {
        record.__glContexts.push(context as WebGLRenderingContext);
      }
      return context;
    };
  });
}

export function webglActivity(page: Page): Promise<WebGLActivity> {
  return page.evaluate(() => {
    const record = window as unknown as { __glClears: number[]; __glContexts: WebGLRenderingContext[] };
    return {
      clears: [...record.__glClears],
      contexts: record.__glContexts.map((gl) => {
        const canvas = gl.canvas as HTMLCanvasElement;
        return { width: canvas.width, height: canvas.height, lost: gl.isContextLost(), attached: canvas.isConnected };
      }),
    };
  });
}

/** Makes the page report itself hidden or visible, as when its window is hidden or shown. */
export function setPageHidden(page: Page, hidden: boolean): Promise<void> {
  // Script text, so that no transpiler helper ends up in the page.
  return page.evaluate(`(() => {
    const hide = ${hidden};
    Object.defineProperty(document, 'hidden', { configurable: true, get() { return hide; } });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get() { return hide ? 'hidden' : 'visible'; } });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
}

/** A screenshot of a page region with the page background left transparent, as RGBA rows. */
export async function capturePixels(page: Page, clip: { x: number; y: number; width: number; height: number }) {
  const { PNG } = await import('pngjs');
  const image = PNG.sync.read(await page.screenshot({ clip, omitBackground: true }));
  return {
    width: image.width,
    height: image.height,
    alpha: (x: number, y: number) => image.data[(y * image.width + x) * 4 + 3],
  };
}

/** Puts values into the page's local storage before its scripts run, as a previous run would have left them. */
export async function seedLocalStorage(page: Page, entries: Record<string, string>): Promise<void> {
  await page.addInitScript((values: Record<string, string>) => {
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
  }, entries);
}

export interface LiveResources {
  /** Event listeners added and not removed, on any target. */
  listeners: number;
  /** Timeouts not yet run or cleared, intervals not cleared, and pending animation frames. */
  timers: number;
  /** WebGL buffers, textures, programs, shaders, framebuffers and renderbuffers made and not deleted. */
  glObjects: number;
}

/** Counts what the page keeps alive from before its scripts run: listeners, timers and WebGL objects. */
export async function recordLiveResources(page: Page): Promise<void> {
  // Script text, so that no transpiler helper ends up in the page.
  await page.addInitScript(`(() => {
    const live = { listeners: 0, timers: new Set(), glObjects: new Set() };
    window.__liveResources = live;

    const registered = new WeakMap();
    const add = EventTarget.prototype.addEventListener;
    const remove = EventTarget.prototype.removeEventListener;
    const keyOf = (type, options) => type + (options === true || (options && options.capture) ? ':capture' : '');
    EventTarget.prototype.addEventListener = function (type, listener, options) {
      if (listener) {
        let byType = registered.get(this);
        if (!byType) registered.set(this, (byType = new Map()));
        const key = keyOf(type, options);
        if (!byType.has(key)) byType.set(key, new Set());
        if (!byType.get(key).has(listener)) { byType.get(key).add(listener); live.listeners++; }
      }
      return add.call(this, type, listener, options);
    };
    EventTarget.prototype.removeEventListener = function (type, listener, options) {
      const set = registered.get(this) && registered.get(this).get(keyOf(type, options));
      if (set && set.delete(listener)) live.listeners--;
      return remove.call(this, type, listener, options);
    };

    const timer = (schedule, cancel, once) => {
      window[schedule] = ((original) => function (callback, ...rest) {
        const id = original.call(window, typeof callback === 'function' && once
          ? (...args) => { live.timers.delete(schedule + id); return callback(...args); }
          : callback, ...rest);
        live.timers.add(schedule + id);
        return id;
      })(window[schedule]);
      window[cancel] = ((original) => function (id) {
        live.timers.delete(schedule + id);
        return original.call(window, id);
      })(window[cancel]);
    };
    timer('setTimeout', 'clearTimeout', true);
    timer('setInterval', 'clearInterval', false);
    timer('requestAnimationFrame', 'cancelAnimationFrame', true);

    const kinds = ['Buffer', 'Texture', 'Program', 'Shader', 'Framebuffer', 'Renderbuffer'];
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const kind of kinds) {
        const create = proto['create' + kind];
        const destroy = proto['delete' + kind];
        proto['create' + kind] = function (...args) {
          const made = create.apply(this, args);
          if (made) live.glObjects.add(made);
          return made;
        };
        proto['delete' + kind] = function (object) {
          live.glObjects.delete(object);
          return destroy.call(this, object);
        };
      }
    }
  })()`);
}

export function liveResources(page: Page): Promise<LiveResources> {
  return page.evaluate(() => {
    const live = (window as unknown as { __liveResources: { listeners: number; timers: Set<string>; glObjects: Set<unknown> } }).__liveResources;
    return { listeners: live.listeners, timers: live.timers.size, glObjects: live.glObjects.size };
  });
}

export interface DrawAllocations {
  /** Typed-array views made by `subarray`. */
  views: number;
  /** WebGL uniform locations looked up. */
  uniformLookups: number;
  /** Distinct functions handed to setTimeout or requestAnimationFrame. */
  scheduledFunctions: number;
}

/** Counts the objects that a frame loop could make again on every frame, from before the page's scripts run. */
export async function countDrawAllocations(page: Page): Promise<void> {
  await page.addInitScript(`(() => {
    const counts = { views: 0, uniformLookups: 0, scheduledFunctions: 0 };
    window.__drawAllocations = counts;
    const scheduled = new WeakSet();
    for (const name of ['setTimeout', 'requestAnimationFrame']) {
      const schedule = window[name];
      window[name] = function (callback, ...rest) {
        if (typeof callback === 'function' && !scheduled.has(callback)) { scheduled.add(callback); counts.scheduledFunctions++; }
        return schedule.call(window, callback, ...rest);
      };
    }
    const typedArray = Object.getPrototypeOf(Int8Array.prototype);
    const subarray = typedArray.subarray;
    typedArray.subarray = function (...args) { counts.views++; return subarray.apply(this, args); };
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      const lookUp = proto.getUniformLocation;
      proto.getUniformLocation = function (...args) { counts.uniformLookups++; return lookUp.apply(this, args); };
    }
  })()`);
}

export function drawAllocations(page: Page): Promise<DrawAllocations> {
  return page.evaluate(() => ({ ...(window as unknown as { __drawAllocations: DrawAllocations }).__drawAllocations }));
}

/** Host answers for a signed-in user: the secret store holds a token. */
export const SIGNED_IN_REPLIES = { 'secret:get': 'test-token' };

/** Local storage of a signed-in user whose pet is shown in full at `position`. */
export function signedInStorage(position: { x: number; y: number }, extra: Record<string, string> = {}): Record<string, string> {
  return {
    'pet-user': JSON.stringify({ state: { user: { id: 'u1', name: 'Alice', levelKey: 'member', isActive: true } }, version: 0 }),
    'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
    'pet-position': JSON.stringify(position),
    ...extra,
  };
}
