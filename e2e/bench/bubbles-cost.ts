// Benchmark: what a typing speech bubble costs in the real program under Xvfb
// (openbox, xcompmgr), signed in through the reference server:
//   npx tsx bench/bubbles-cost.ts            (needs e2e/build.sh first)
// - CPU of the process tree over 10 s while a 200-character notice types,
//   beside 10 s of the animating pet with no bubble, and their ratio;
// - main-thread time per typed character (the timer's callback, the view's
//   update and the style and layout it causes);
// - which views change in the page per typed character;
// - timers fired over 10 s with a notice current in mini and while the window
//   is hidden, beside 10 s in the same state without one.
// Prints figures; asserts nothing.
import { startServerProcess } from '../../server/test/serverProcess';
import { treeCpuPercent } from '../harness/cost';
import { startDesktop } from '../harness/desktop';
import { pushNotice, waitForPetPage } from '../harness/pet-page';
import { sleep, start, waitFor } from '../harness/processes';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import { hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

const SPAN_SECONDS = 10;
const NOTICE = '这是一条两百个字的通知，用来量一量气泡逐字打出时要花多少力气。'.repeat(7).slice(0, 200);

/** Wraps the page's timers: counts every callback, and for those that change the bubble's text, times them through the view's update and layout. */
const INSTRUMENT = `
  const record = (window.__bubbleBench = { fired: 0, perCharacter: [], changedViews: {} });
  const original = window.setTimeout;
  window.setTimeout = (callback, ms, ...args) => original(() => {
    record.fired++;
    const before = document.querySelector('.speech-bubble__typed')?.textContent ?? null;
    const start = performance.now();
    callback(...args);
    queueMicrotask(() => queueMicrotask(() => {
      const typed = document.querySelector('.speech-bubble__typed');
      if (!typed || typed.textContent === before) return;
      typed.getBoundingClientRect();
      record.perCharacter.push(performance.now() - start);
    }));
  }, ms);
  const views = ['speech-bubble', 'bubble-announcer', 'confirm-bubble', 'thought-cloud', 'bubble-layer'];
  new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      const element = mutation.target.nodeType === 1 ? mutation.target : mutation.target.parentElement;
      const view = views.find((name) => element?.closest('.' + name)) ?? (element?.closest('canvas') ? 'pet' : element?.tagName?.toLowerCase() ?? '?');
      record.changedViews[view] = (record.changedViews[view] ?? 0) + 1;
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });`;

const bench = <T>(page: PageDriver, expression: string) => page.execute<T>(`return window.__bubbleBench.${expression};`);

async function main() {
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1280x800' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const pet = await startSignedInPet(desktop, server);
  const { program, page } = pet;
  try {
    await waitForPetPage(page);
    await sleep(5000);
    // Sign-in brings the first poll's notices (a greeting at some hours): none may type while the pet alone is measured.
    await page.execute('window.__plumwickPet.notices.getState().clear();');
    await page.execute(INSTRUMENT);

    const idleCpu = await treeCpuPercent(program.pid, SPAN_SECONDS);
    await page.execute('window.__bubbleBench.perCharacter = []; window.__bubbleBench.changedViews = {};');
    await pushNotice(page, NOTICE);
    const typingCpu = await treeCpuPercent(program.pid, SPAN_SECONDS);
    const perCharacter = await bench<number[]>(page, 'perCharacter');
    const changedViews = await bench<Record<string, number>>(page, 'changedViews');
    await waitFor('the notice to go', () => page.execute<boolean>('return window.__plumwickPet.notices.getState().current === null;'), 20_000);

    const countFired = async () => {
      await page.execute('window.__bubbleBench.fired = 0;');
      await sleep(SPAN_SECONDS * 1000);
      return bench<number>(page, 'fired');
    };
    const tray = (payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));
    const toMini = async () => {
      await tray('mini');
      await waitForPage(page, '[data-testid="mini-bar"]');
    };

    // A notice that arrives in mini brings the full pet back, so the notice is pushed first and the pet sent to mini at once.
    await toMini();
    const mini = { without: await countFired(), withNotice: 0 };
    await tray('show');
    await waitForPage(page, '[data-testid="pet-hit-area"]');
    await pushNotice(page, '迷你模式时还没看完的通知');
    await toMini();
    mini.withNotice = await countFired();
    await page.execute('window.__plumwickPet.notices.getState().clear();');
    await tray('show');
    await waitForPage(page, '[data-testid="pet-hit-area"]');

    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitFor('the page to be hidden', () => page.execute<boolean>("return document.visibilityState === 'hidden';"));
    const hidden = { without: await countFired(), withNotice: 0 };
    await pushNotice(page, '窗口藏起来时来的通知');
    hidden.withNotice = await countFired();

    const sorted = [...perCharacter].sort((a, b) => a - b);
    const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? NaN;
    const row = (label: string, value: string) => console.log(`${label.padEnd(58)} ${value}`);
    row('CPU of the process tree, pet alone (10 s, one core)', `${idleCpu.toFixed(1)}%`);
    row('CPU of the process tree, 200-character notice typing', `${typingCpu.toFixed(1)}%`);
    row('typing / pet alone (aim: at most 1.2)', (typingCpu / idleCpu).toFixed(2));
    row('main-thread time per typed character, median / p95', `${at(0.5).toFixed(2)} ms / ${at(0.95).toFixed(2)} ms (${perCharacter.length} characters)`);
    row('page changes while typing, by view', JSON.stringify(changedViews));
    for (const [state, fired] of [['mini', mini], ['hidden', hidden]] as const) {
      row(`timers fired in 10 s ${state}, no notice / a notice current`, `${fired.without} / ${fired.withNotice}`);
      row(`timers the current notice added in ${state} (must be 0)`, String(fired.withNotice - fired.without));
    }
  } finally {
    await pet.stop();
    await keyring.stop();
    await desktop.stop();
    await server.stop();
  }
}

await main();
