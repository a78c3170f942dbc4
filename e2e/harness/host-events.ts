// Host events as the page receives them: a recorder installed in the page.
import type { PageDriver } from './webdriver';

/** From now on the page keeps every host event it is sent under these names (and earlier ones). */
export async function recordHostEvents(page: PageDriver, names: string[]): Promise<void> {
  await page.executeAsync(
    `const names = arguments[0];
     if (!window.__e2eHostEvents) {
       window.__e2eHostEvents = [];
       window.__e2eRecordedNames = new Set();
       const host = window.__plumwickHost;
       const original = host.dispatch.bind(host);
       host.dispatch = (name, payload) => {
         if (window.__e2eRecordedNames.has(name)) window.__e2eHostEvents.push([name, JSON.parse(payload)]);
         return original(name, payload);
       };
     }
     for (const name of names) window.__e2eRecordedNames.add(name);
     const call = (name, args) =>
       window.webkit.messageHandlers.plumwick.postMessage(JSON.stringify({ kind: 'builtin', name, args }));
     for (const event of names) await call('event:listen', { event });`,
    names,
  );
}

/** The events recorded so far, as [name, payload] pairs, and forgets them. */
export async function takeHostEvents(page: PageDriver): Promise<[string, unknown][]> {
  return page.execute(`const events = window.__e2eHostEvents ?? []; window.__e2eHostEvents = []; return events;`);
}
