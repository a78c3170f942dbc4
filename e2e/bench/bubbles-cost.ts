// Benchmark: what a typing speech bubble costs in the real program under Xvfb
// (openbox, xcompmgr), signed in through the reference server:
//   npx tsx bench/bubbles-cost.ts            (needs e2e/build.sh first)
// - CPU of the process tree over 10 s while a 200-character notice types,
//   beside 10 s of the animating pet with no bubble, and their ratio, in
//   ROUNDS (default 3) interleaved rounds with their median, each with the
//   load average, the frame callbacks and draws, and the busiest threads;
// - main-thread time per typed character: what the page's and the host's main
//   threads used while typing beyond the pet alone, over the characters typed;
// - which views change in the page per typed character;
// - timers fired over 10 s with a notice current in mini and while the window
//   is hidden, beside 10 s in the same state without one, by their delay, and
//   the delays under 5 s that only the notice brought.
// Prints figures; asserts nothing.
import { startServerProcess } from '../../server/test/serverProcess';
import { loadavg } from 'node:os';
import { treeCpuByProcess, type ThreadCpu } from '../harness/cost';
import { countDraws, takeDrawCount, type DrawCount } from '../harness/draw-counter';
import { startDesktop } from '../harness/desktop';
import { pushNotice, waitForPetPage } from '../harness/pet-page';
import { sleep, start, waitFor } from '../harness/processes';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import { hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

const SPAN_SECONDS = 10;
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const NOTICE = '这是一条两百个字的通知，用来量一量气泡逐字打出时要花多少力气。'.repeat(7).slice(0, 200);

/** Wraps the page's timers: counts every callback, by the delay it was set for. */
const INSTRUMENT = `
  const record = (window.__bubbleBench = { fired: 0, byDelay: {}, changedViews: {} });
  const original = window.setTimeout;
  window.setTimeout = (callback, ms, ...args) => original(() => {
    record.fired++;
    const delay = Math.round(Number(ms) || 0);
    record.byDelay[delay] = (record.byDelay[delay] ?? 0) + 1;
    callback(...args);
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

    await countDraws(page);

    type Span = { cpu: number; threads: ThreadCpu[]; counted: DrawCount; load: number };
    const span = async (): Promise<Span> => {
      await takeDrawCount(page);
      const load = loadavg()[0];
      const { total, threads } = await treeCpuByProcess(program.pid, SPAN_SECONDS);
      return { cpu: total, threads, counted: await takeDrawCount(page), load };
    };
    const rounds: { idle: Span; typing: Span }[] = [];
    let changedViews: Record<string, number> = {};
    for (let round = 0; round < ROUNDS; round++) {
      const idle = await span();
      await page.execute('window.__bubbleBench.changedViews = {};');
      await pushNotice(page, NOTICE);
      const typing = await span();
      rounds.push({ idle, typing });
      changedViews = await bench<Record<string, number>>(page, 'changedViews');
      await waitFor('the notice to go', () => page.execute<boolean>('return window.__plumwickPet.notices.getState().current === null;'), 20_000);
    }

    type Fired = { count: number; byDelay: Record<string, number> };
    const countFired = async (): Promise<Fired> => {
      await page.execute('window.__bubbleBench.fired = 0; window.__bubbleBench.byDelay = {};');
      await sleep(SPAN_SECONDS * 1000);
      return { count: await bench<number>(page, 'fired'), byDelay: await bench<Record<string, number>>(page, 'byDelay') };
    };
    const tray = (payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));
    const toMini = async () => {
      await tray('mini');
      await waitForPage(page, '[data-testid="mini-bar"]');
    };

    // A notice that arrives in mini brings the full pet back, so the notice is pushed first and the pet sent to mini at once.
    await toMini();
    const mini: { without: Fired; withNotice: Fired | null } = { without: await countFired(), withNotice: null };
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
    const hidden: { without: Fired; withNotice: Fired | null } = { without: await countFired(), withNotice: null };
    await pushNotice(page, '窗口藏起来时来的通知');
    hidden.withNotice = await countFired();

    const row = (label: string, value: string) => console.log(`${label.padEnd(58)} ${value}`);
    const busiest = (threads: ThreadCpu[]) => threads.slice(0, 5).map((t) => `${t.thread} ${t.percent.toFixed(1)}`).join(', ');
    const spanFigures = ({ cpu, counted, load }: Span) =>
      `${cpu.toFixed(1)}% (${(counted.frames / SPAN_SECONDS).toFixed(1)} frames/s, ${(counted.draws / SPAN_SECONDS).toFixed(1)} draws/s, load ${load.toFixed(1)})`;
    rounds.forEach(({ idle, typing }, i) => {
      row(`round ${i + 1}: pet alone / typing (10 s each, one core)`, `${spanFigures(idle)} / ${spanFigures(typing)}: ${(typing.cpu / idle.cpu).toFixed(2)}`);
      row('  busiest threads, pet alone', busiest(idle.threads));
      row('  busiest threads, typing', busiest(typing.threads));
    });
    const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    row('typing / pet alone, median of the rounds (aim: at most 1.2)', median(rounds.map((r) => r.typing.cpu / r.idle.cpu)).toFixed(2));
    // The page's main thread and the host's: where a typed character's update, layout, paint and frame go.
    const mainThreads = ({ threads }: Span) =>
      threads.filter((t) => t.thread === 'WebKitWebProces/WebKitWebProces' || t.thread === 'plumwick-pet/plumwick-pet').reduce((sum, t) => sum + t.percent, 0);
    const perCharacter = rounds.map((r) => ((mainThreads(r.typing) - mainThreads(r.idle)) / 100) * SPAN_SECONDS * 1000 / NOTICE.length);
    row('main-thread time per typed character, by round', `${perCharacter.map((ms) => ms.toFixed(2)).join(', ')} ms (median ${median(perCharacter).toFixed(2)} ms)`);
    row('page changes while typing, by view', JSON.stringify(changedViews));
    // The sync jobs' timers (5, 15, 30 and 60 s) fire on their own clocks, once more or less in any 10 s, and a
    // repeating step's count moves by one with where the 10 s fall; what a notice could set (typing, blinking,
    // fading) would bring delays under 5 s of its own.
    const broughtDelays = (withNotice: Fired, without: Fired) =>
      Object.keys(withNotice.byDelay).filter((delay) => Number(delay) < 5000 && !(delay in without.byDelay)).map((delay) => `${delay} ms`);
    const delays = ({ byDelay }: Fired) => Object.entries(byDelay).map(([delay, count]) => `${count}×${delay} ms`).join(', ');
    for (const [state, fired] of [['mini', mini], ['hidden', hidden]] as const) {
      const withNotice = fired.withNotice!;
      row(`timers fired in 10 s ${state}, no notice / a notice current`, `${fired.without.count} / ${withNotice.count}`);
      row('  by delay, no notice', delays(fired.without));
      row('  by delay, a notice current', delays(withNotice));
      row(`delays under 5 s only with the notice current in ${state} (must be none)`, broughtDelays(withNotice, fired.without).join(', ') || 'none');
    }
  } finally {
    await pet.stop();
    await keyring.stop();
    await desktop.stop();
    await server.stop();
  }
}

await main();
