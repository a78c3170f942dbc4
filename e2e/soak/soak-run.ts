// The soak: a signed-in lead's program under a steady stream of events and
// use for `minutes`, sampled every minute into a CSV. Every 5 s a demo-control
// event; every 20 s typing in the xterm; every minute every panel (a chat
// message every 5 minutes); every 10 minutes mini and back, hidden and shown;
// every 30 minutes the server down for 20 s. The schedules are offset so that
// each activity has run once before minute 3, where the count rule's first
// window of a ten-minute run begins: what an activity's first run takes up for
// good (a connection, a thread pool) is then in both windows. The minute's reading is a step of the
// schedule too (or goes between two panels of a long round), taken at a quiet moment: no other step running, demo events
// paused, no panel open, no request of the page outstanding but the event
// stream; the counts are the lowest of 5 s of readings then. What a panel or a request in flight
// holds would otherwise move the counts by a few and make readings of
// different minutes incomparable.
import { appendFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { comm, processTree, TICKS_PER_SECOND } from '../harness/cost';
import { sleep, waitFor } from '../harness/processes';
import { loggedRequests } from '../harness/server-requests';
import type { Stage } from '../harness/stage';
import { soakActivities } from './activities';
import { startDemoControl } from './demo-control';
import { childNamed, holdingsChange, loadAverage, readProcesses, readTree, treeHoldings, type TreeReading } from '../harness/tree-resources';
import type { SoakFaults, SoakSample } from './verdict';
import type { XResourceWatch } from './x-resources';

export interface SoakOptions {
  minutes: number;
  lead: string;
  csv: string;
  xResources: XResourceWatch;
  /** A screenshot of the desktop after each of the first failed steps, at this path with -N.png. */
  failureShots?: string;
  log(line: string): void;
}

export interface SoakRow extends SoakSample {
  anonMiB: number;
  cpuPercent: number;
  xvfbCpuPercent: number;
  domNodes: number;
  load: number;
}

export interface SoakResult {
  rows: SoakRow[];
  faults: SoakFaults;
  /** Steps of the driver that failed (the program may or may not be at fault), by kind. */
  failedSteps: Record<string, number>;
  demoEvents: number;
  demoRefused: number;
  answers: Record<string, number>;
}

const COLUMNS: (keyof SoakRow)[] = [
  'minutes', 'pssMiB', 'cpuPercent', 'xvfbCpuPercent', 'fds', 'threads', 'processes',
  'xWindows', 'xPixmaps', 'xPictures', 'xGcs', 'xPixmapKiB', 'domNodes', 'load', 'anonMiB',
];

const S = 1000;
const MIN = 60 * S;

interface Task {
  name: string;
  period: number;
  next: number;
  run(): Promise<unknown>;
}

const isStream = (url: string) => url.startsWith('/api/pet/events');

/** The live event stream is open when the server's log has its request without an answer. */
const streamOpen = (stage: Stage) => loggedRequests(stage.session.server.output()).some((request) => isStream(request.url) && request.status === null);

/**
 * The page is quiet when its stream is open and no other request of it waits for its answer. A stream
 * is never logged as answered, not even one the page has replaced: only the other requests are counted.
 */
const requestsSettled = (stage: Stage) => {
  const open = loggedRequests(stage.session.server.output()).filter((request) => request.status === null);
  const others = open.filter((request) => !isStream(request.url));
  if (others.length > 0) throw new Error(`outstanding: ${others.map((request) => `${request.method} ${request.url}`).join(', ')}`);
  return open.length > 0;
};


export async function runSoak(stage: Stage, options: SoakOptions): Promise<SoakResult> {
  const { session } = stage;
  const program = session.program;
  const activities = soakActivities(stage);
  const demo = startDemoControl(session.server.dataFile, options.lead);
  const result: SoakResult = {
    rows: [],
    faults: { webProcessEnds: 0, pageErrors: [], streamConnected: false },
    failedSteps: {},
    demoEvents: 0,
    demoRefused: 0,
    answers: {},
  };
  let ended = false;
  void program.exited.then((exit) => {
    if (!ended) result.faults.crash = `exit code ${exit.code}, signal ${exit.signal}`;
  });

  mkdirSync(dirname(options.csv), { recursive: true });
  writeFileSync(options.csv, `${COLUMNS.join(',')}\n`);
  const started = Date.now();
  const end = started + options.minutes * MIN;
  const xvfb = childNamed(process.pid, 'Xvfb');
  // Every web process seen; one that is no longer in the tree has ended.
  const webProcesses = new Set<number>();
  const watchWebProcesses = () => {
    const now = new Set(processTree(program.pid).filter((pid) => comm(pid).startsWith('WebKitWebProces')));
    for (const pid of webProcesses) {
      if (now.has(pid)) continue;
      result.faults.webProcessEnds++;
      webProcesses.delete(pid);
      options.log(`the web process ${pid} ended`);
    }
    for (const pid of now) webProcesses.add(pid);
  };
  watchWebProcesses();
  let previous = { at: started, tree: readTree(program.pid).cpuTicks, xvfb: xvfb ? readProcesses([xvfb]).cpuTicks : 0 };

  // Server-side: neither waits for the page. Demo events pause for a reading.
  let quiet = false;
  const demoTimer = setInterval(() => {
    if (quiet) return;
    const event = demo.next();
    result.demoEvents++;
    if (event.refused) result.demoRefused++;
  }, 5 * S);
  let outage: Promise<void> = Promise.resolve();

  /**
   * The tree read each second for 5 s, its counts the lowest of the readings: what it holds at rest,
   * without a thread or descriptor it takes up and lets go within a moment (a poll, a heartbeat). What
   * the program keeps is in every reading.
   */
  const restingTree = async () => {
    // Finding the tree reads every process's stat: once, which on a loaded machine takes a second or more.
    const pids = processTree(program.pid);
    let tree = readProcesses(pids);
    const lowest = { fds: tree.fds, threads: tree.threads, processes: tree.processes };
    for (let second = 0; second < 5; second++) {
      await sleep(S);
      tree = readProcesses(pids);
      lowest.fds = Math.min(lowest.fds, tree.fds);
      lowest.threads = Math.min(lowest.threads, tree.threads);
      lowest.processes = Math.min(lowest.processes, tree.processes);
    }
    return { ...tree, ...lowest };
  };
  let held = treeHoldings(program.pid);

  const settle = async () => {
    await outage;
    await activities.recover();
    await waitFor('no request of the page outstanding but its event stream', () => requestsSettled(stage), 90 * S);
  };

  const sample = async () => {
    quiet = true;
    const begun = Date.now();
    try {
      await settle().catch((error) => {
        result.failedSteps['quiet reading'] = (result.failedSteps['quiet reading'] ?? 0) + 1;
        options.log(`not quiet for the reading: ${error instanceof Error ? error.message.split('\n')[0] : error}`);
      });
      const quietAfter = Date.now() - begun;
      await read(await restingTree());
      const now = treeHoldings(program.pid);
      const change = holdingsChange(held, now);
      options.log(`reading quiet after ${(quietAfter / S).toFixed(1)} s, done after ${((Date.now() - begun) / S).toFixed(1)} s${change ? `; held since the last one: ${change}` : ''}`);
      held = now;
    } finally {
      quiet = false;
    }
  };

  const read = async (tree: TreeReading) => {
    const at = Date.now();
    const xvfbTicks = xvfb ? readProcesses([xvfb]).cpuTicks : 0;
    const seconds = (at - previous.at) / S;
    const percent = (ticks: number) => (seconds > 0 ? (ticks / (seconds * TICKS_PER_SECOND)) * 100 : 0);
    const x = await options.xResources.read();
    watchWebProcesses();
    const row: SoakRow = {
      minutes: Number(((at - started) / MIN).toFixed(2)),
      pssMiB: Number((tree.pssKiB / 1024).toFixed(1)),
      anonMiB: Number((tree.anonymousKiB / 1024).toFixed(1)),
      cpuPercent: Number(percent(tree.cpuTicks - previous.tree).toFixed(2)),
      xvfbCpuPercent: Number(percent(xvfbTicks - previous.xvfb).toFixed(2)),
      fds: tree.fds,
      threads: tree.threads,
      processes: tree.processes,
      xWindows: x.windows,
      xPixmaps: x.pixmaps,
      xPictures: x.pictures,
      xGcs: x.gcs,
      xPixmapKiB: x.pixmapKiB,
      domNodes: await session.page.execute<number>("return document.getElementsByTagName('*').length;").catch(() => -1),
      load: loadAverage(),
    };
    previous = { at, tree: tree.cpuTicks, xvfb: xvfbTicks };
    result.rows.push(row);
    appendFileSync(options.csv, `${COLUMNS.map((column) => row[column]).join(',')}\n`);
    options.log(COLUMNS.map((column) => `${column} ${row[column]}`).join(' | '));
  };

  let minute = 0;
  let failures = 0;
  // First, so that it goes before a step due at the same moment.
  const reading: Task = { name: 'reading', period: MIN, next: started, run: sample };
  // A round of panels takes a minute or more on a loaded machine: a reading due meanwhile goes between two panels.
  const readIfDue = async () => {
    if (reading.next > Date.now()) return;
    await sample();
    while (reading.next <= Date.now()) reading.next += reading.period;
  };
  const tasks: Task[] = [
    reading,
    { name: 'typing', period: 20 * S, next: started + 10 * S, run: () => activities.typing() },
    {
      name: 'panels',
      period: MIN,
      next: started + 30 * S,
      // The chart's "全部" loads from the server: not while it is down.
      run: async () => {
        await outage;
        await activities.panels(minute++ % 5 === 0, readIfDue);
      },
    },
    {
      name: 'mini and hidden',
      period: 10 * MIN,
      next: started + 2 * MIN + 15 * S,
      run: async () => {
        await activities.miniAndBack();
        await activities.hiddenAndShown();
      },
    },
    {
      name: 'server down',
      period: 30 * MIN,
      next: started + 100 * S,
      run: async () => {
        options.log('the server goes down for 20 s');
        outage = session.server.restart(20 * S).catch((error) => {
          result.failedSteps['server back'] = (result.failedSteps['server back'] ?? 0) + 1;
          options.log(`the server did not come back: ${error}`);
        });
      },
    },
  ];

  try {
    while (Date.now() < end && !result.faults.crash) {
      const task = tasks.reduce((soonest, candidate) => (candidate.next < soonest.next ? candidate : soonest));
      if (task.next > Date.now()) {
        const answer = await activities.answerQuestion().catch(() => undefined);
        if (answer) result.answers[answer] = (result.answers[answer] ?? 0) + 1;
        await sleep(Math.min(1 * S, task.next - Date.now()));
        continue;
      }
      try {
        await task.run();
      } catch (error) {
        result.failedSteps[task.name] = (result.failedSteps[task.name] ?? 0) + 1;
        options.log(`${task.name} failed: ${error instanceof Error ? error.message.split('\n')[0] : error}`);
        if (options.failureShots && failures++ < 5) await session.desktop.screenshot(`${options.failureShots}-${failures}.png`).catch(() => undefined);
        await activities.recover().catch(() => undefined);
      }
      // A step that ran late is not made up for: the next one comes at its next slot.
      while (task.next <= Date.now()) task.next += task.period;
    }
    clearInterval(demoTimer);
    if (!result.faults.crash) await sample();
    result.faults.streamConnected = await waitFor('the live event stream', () => streamOpen(stage), 90 * S).then(
      () => true,
      () => false,
    );
    result.faults.pageErrors = stage.pageErrors();
  } finally {
    ended = true;
    clearInterval(demoTimer);
    demo.close();
  }
  return result;
}
