// A signed-in pet with no server behind it, for the memory benchmarks: the
// page keeps a user and a token (in the desktop's secret service) and points
// at a loopback port where nothing listens, so it shows vu in full while its
// server calls fail, as for a user who is offline. The page is driven through
// the engine's inspector alone: a WebDriver session cannot be had next to it.
import type { Desktop } from './desktop';
import { attachInspector, type PageInspector } from './js-heap';
import { freePort } from './ports';
import { sleep, start, waitFor } from './processes';
import { startProgram, type Program } from './program';
import { startSecretService } from './signed-in-pet';

/** The discard port: nothing here serves it. */
const UNREACHABLE_API = 'http://127.0.0.1:9/api';

const SIGNED_IN_STORAGE = {
  'pet-api-url': UNREACHABLE_API,
  'pet-user': JSON.stringify({ state: { user: { id: 'u1', name: 'wanghao', levelKey: null, isActive: true } }, version: 0 }),
  'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
};

export interface OfflinePet {
  program: Program;
  inspector: PageInspector;
  stop(): Promise<void>;
}

/** Stores the token as the page does; the outcome lands in `window.__tokenStored` (true, or false when refused). */
const STORE_TOKEN = `window.__tokenStored = undefined;
  window.webkit.messageHandlers.plumwick
    .postMessage(${JSON.stringify(JSON.stringify({ kind: 'builtin', name: 'secret:set', args: { name: 'pet-auth-token', value: 'offline-token' } }))})
    .then(() => { window.__tokenStored = true; }, () => { window.__tokenStored = false; });`;

export async function startOfflinePet(desktop: Desktop): Promise<OfflinePet> {
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const port = await freePort();
  const program = await startProgram(desktop, { env: { WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}` } });
  const inspector = await attachInspector(port);
  const stop = async () => {
    inspector.close();
    await program.stop();
    await keyring.stop();
  };
  try {
    // The secret service may still be starting: the call is made again until it answers.
    await waitFor('the secret store', async () => {
      const stored = await inspector.evaluate<boolean | null>('window.__tokenStored ?? null');
      if (stored !== true) await inspector.evaluate(STORE_TOKEN);
      else return true;
      await sleep(500);
      return (await inspector.evaluate<boolean | null>('window.__tokenStored ?? null')) === true || undefined;
    }, 30_000);
    await inspector.evaluate(`(() => {
      for (const [key, value] of Object.entries(${JSON.stringify(SIGNED_IN_STORAGE)})) localStorage.setItem(key, value);
      setTimeout(() => location.reload(), 100);
    })()`);
    const petShown = "document.querySelector('[data-testid=\"pet-hit-area\"]') !== null";
    await waitFor('the full pet', async () => (await inspector.evaluate<boolean>(petShown).catch(() => false)) || undefined, 30_000);
  } catch (error) {
    await stop();
    throw error;
  }
  return { program, inspector, stop };
}
