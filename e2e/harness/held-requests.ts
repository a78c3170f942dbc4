// Steers the page's own requests for screenshots of in-between states: a
// request whose address contains a pattern is held until released, or is
// answered by the test instead of the server. The page reads `fetch` at each
// call, so wrapping it is enough.
import type { PageDriver } from './webdriver';

export interface Steer {
  /** Holds matching requests until `release`. */
  hold?: boolean;
  /** Answers matching requests with this status and JSON body, without asking the server. */
  answer?: { status: number; body: unknown };
}

export async function steerRequests(page: PageDriver, pattern: string, steer: Steer): Promise<void> {
  await page.execute(
    `if (!window.__e2eSteers) {
       window.__e2eSteers = new Map();
       window.__e2eHeld = [];
       const original = window.fetch.bind(window);
       window.fetch = (input, init) => {
         const url = String(input?.url ?? input);
         const steer = [...window.__e2eSteers].find(([pattern]) => url.includes(pattern))?.[1];
         if (steer?.answer)
           return Promise.resolve(new Response(JSON.stringify(steer.answer.body), { status: steer.answer.status, headers: { 'Content-Type': 'application/json' } }));
         if (steer?.hold) return new Promise((resolve) => window.__e2eHeld.push(() => resolve(original(input, init))));
         return original(input, init);
       };
     }
     window.__e2eSteers.set(arguments[0], arguments[1]);`,
    pattern,
    steer,
  );
}

/** Stops steering every pattern and lets the held requests go to the server. */
export async function releaseRequests(page: PageDriver): Promise<void> {
  await page.execute(`window.__e2eSteers?.clear(); for (const go of window.__e2eHeld ?? []) go(); window.__e2eHeld = [];`);
}
