// Which part of the input path makes the page's garbage: the real program
// under Xvfb with openbox and xcompmgr, signed in with no server reachable,
// run through workloads one after another, each for a while after a warm-up.
// For each, the JavaScript heap's allocation rate as the engine's memory
// tracking shows it (the sum of every rise between its samples, twice a
// second; a collection inside one interval hides a little), beside the rate
// of the pet animating alone:
// - host events: an input event with nothing new in it, sent through the host every 500 ms
//   (what delivering an event costs, the page's call that asks for it included);
// - input events: typing, nothing, a click, nothing, one every 500 ms through the host
//   (as a burst's, four animation switches every 2 s, without the input monitor);
// - bursts: real typing and clicks through xdotool every 2 s (as the memory benchmark's, faster).
// The page's own timer asks the host for the events, so that no protocol traffic counts.
//
//   npx tsx bench/allocation-rate.ts      (needs e2e/build.sh first)
//   SECONDS=60 WARM_UP_SECONDS=15 ROUNDS=1
// Prints figures; asserts nothing.
import { startDesktop, type Desktop } from '../harness/desktop';
import type { PageInspector } from '../harness/js-heap';
import { startOfflinePet } from '../harness/offline-pet';
import { sleep } from '../harness/processes';
import { startInputBursts } from './input-bursts';

const SECONDS = Number(process.env.SECONDS ?? 60);
const WARM_UP_SECONDS = Number(process.env.WARM_UP_SECONDS ?? 15);
const ROUNDS = Number(process.env.ROUNDS ?? 1);
const BURST_MS = 2000;

/** Input events the page has the host send, one every 500 ms, in turn. */
const EVENT_CYCLES = {
  'host events': [{ isTyping: false, isClicking: false, idleSeconds: 0 }],
  'input events': [
    { isTyping: true, isClicking: false, idleSeconds: 0 },
    { isTyping: false, isClicking: false, idleSeconds: 0 },
    { isTyping: false, isClicking: true, idleSeconds: 0 },
    { isTyping: false, isClicking: false, idleSeconds: 0 },
  ],
} as const;

interface Workload {
  name: string;
  start(): Promise<() => Promise<void>>;
}

function hostEventWorkload(inspector: PageInspector, name: keyof typeof EVENT_CYCLES): Workload {
  const messages = EVENT_CYCLES[name].map((payload) =>
    JSON.stringify({ kind: 'builtin', name: 'event:emit', args: { event: 'input-activity', payload } }),
  );
  return {
    name,
    async start() {
      await inspector.evaluate(`(() => {
        const messages = ${JSON.stringify(messages)};
        let step = 0;
        const timer = setInterval(() => {
          window.webkit.messageHandlers.plumwick.postMessage(messages[step++ % messages.length]);
        }, 500);
        window.__allocationWorkload = () => clearInterval(timer);
      })()`);
      return async () => {
        await inspector.evaluate('window.__allocationWorkload(); delete window.__allocationWorkload;');
      };
    },
  };
}

/** KiB allocated per second: every rise of the JavaScript heap between the engine's samples, over `seconds`. */
async function allocationRate(inspector: PageInspector, seconds: number): Promise<number> {
  const samples: { at: number; bytes: number }[] = [];
  const stop = inspector.onEvent('Memory.trackingUpdate', (params) => {
    const event = params.event as { categories: { type: string; size: number }[] };
    const bytes = event.categories.find((category) => category.type === 'javascript')?.size;
    if (bytes !== undefined) samples.push({ at: Date.now() / 1000, bytes });
  });
  await inspector.send('Memory.startTracking');
  await sleep(seconds * 1000);
  await inspector.send('Memory.stopTracking');
  stop();
  let risen = 0;
  for (let i = 1; i < samples.length; i++) risen += Math.max(0, samples[i].bytes - samples[i - 1].bytes);
  const span = samples.length > 1 ? samples[samples.length - 1].at - samples[0].at : NaN;
  return risen / 1024 / span;
}

async function main() {
  const desktop = await startDesktop({ windowManager: true, compositor: true });
  try {
    const pet = await startOfflinePet(desktop);
    try {
      await measure(pet.inspector, desktop);
    } finally {
      await pet.stop();
    }
  } finally {
    await desktop.stop();
  }
}

async function measure(inspector: PageInspector, desktop: Desktop): Promise<void> {
  const workloads: Workload[] = [
    { name: 'alone', start: async () => async () => {} },
    hostEventWorkload(inspector, 'host events'),
    hostEventWorkload(inspector, 'input events'),
    { name: 'bursts', start: async () => startInputBursts(desktop, BURST_MS) },
  ];
  const rates = new Map<string, number[]>();
  for (let round = 0; round < ROUNDS; round++) {
    for (const workload of workloads) {
      const stop = await workload.start();
      await sleep(WARM_UP_SECONDS * 1000);
      const rate = await allocationRate(inspector, SECONDS);
      await stop();
      rates.set(workload.name, [...(rates.get(workload.name) ?? []), rate]);
      console.log(`round ${round + 1} ${workload.name.padEnd(12)} ${rate.toFixed(2)} KiB/s`);
    }
  }
  const mean = (values: number[]) => values.reduce((sum, v) => sum + v, 0) / values.length;
  const alone = mean(rates.get('alone')!);
  console.log(`\nJavaScript heap allocated, mean of ${ROUNDS} round(s) of ${SECONDS} s: KiB/s, beyond alone, and that as MiB/h`);
  for (const [name, values] of rates) {
    const beyond = mean(values) - alone;
    console.log(`${name.padEnd(12)} ${mean(values).toFixed(2).padStart(8)} ${beyond.toFixed(2).padStart(8)} ${((beyond * 3600) / 1024).toFixed(1).padStart(8)}`);
  }
}

await main();
