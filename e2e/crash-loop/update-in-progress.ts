// The crash loop's updates: the updater's HTTPS test server offers 0.8.7,
// its package sent slowly (about 3 s); an update iteration starts that update
// and its kill lands a random time later, while the package downloads, is
// unpacked or switched in, or after the program has ended by itself to start
// the new version. After the kill the installation must be either version
// byte for byte, whatever the waiting start launched is stopped, and after
// the loop one more update must go through to the end.
import type { Session } from '../harness/session';
import { sleep, waitFor } from '../harness/processes';
import { alive, processTree } from '../harness/cost';
import { sign, startUpdateServer, updatePath, updaterCall, type UpdaterReply } from '../harness/updater-fixture';
import { NEW_VERSION, OLD_VERSION, programsRunning, type PerUserInstallation } from './per-user-installation';
import type { Random } from './seeded-random';

const PACKAGE_PATH = `/plumwick-pet-${NEW_VERSION}-linux-x86_64.tar.gz`;
const DOWNLOAD_MS = 3000;
/** The kill lands up to this long after the install began: past the download, the unpacking and the switch. */
const LONGEST_LEAD_MS = 6000;

export interface UpdateServing {
  /** Offer 0.8.7 to every check, or answer that there is no update (204). */
  offer(on: boolean): void;
  stop(): Promise<void>;
}

export async function serveUpdate(installed: PerUserInstallation): Promise<UpdateServing> {
  const server = await startUpdateServer();
  server.route(PACKAGE_PATH, { status: 200, body: installed.newPackage, throttleMs: DOWNLOAD_MS });
  const manifest = JSON.stringify({
    version: NEW_VERSION,
    notes: 'crash loop',
    pub_date: '2026-12-01T08:00:00Z',
    platforms: { 'linux-x86_64': { url: server.url(PACKAGE_PATH), signature: await sign(installed.newPackage) } },
  });
  // The page checks by itself 15 s after a start and shows what it finds; only update iterations are offered one.
  const offer = (on: boolean) => server.route(updatePath, on ? { status: 200, body: manifest } : { status: 204 });
  offer(false);
  return { offer, stop: () => server.stop() };
}

/** Asks the program for the offered update; its handle, or why there is none. */
async function offeredUpdate(session: Session): Promise<number | string> {
  let found: UpdaterReply | null = null;
  // The page's own check may be under way: one check at a time.
  await waitFor('an update check of our own', async () => {
    found = await updaterCall(session.page, 'updater:check');
    return !found?.error?.includes('already running');
  }, 30_000).catch(() => {});
  const id = ((found as UpdaterReply | null)?.value as { id?: number } | null | undefined)?.id;
  return id ?? `the update check found no update: ${JSON.stringify(found)}`;
}

export interface UpdateStarted {
  leadMs: number;
  problem?: string;
}

/** Offers the update, starts it in the running program and waits a random time before the kill. */
export async function startUpdate(session: Session, serving: UpdateServing, random: Random): Promise<UpdateStarted> {
  serving.offer(true);
  const id = await offeredUpdate(session);
  if (typeof id === 'string') return { leadMs: 0, problem: id };
  // Answered at once: the install goes on in the program.
  await updaterCall(session.page, 'updater:download_and_install', { id }, 0);
  const leadMs = random.int(0, LONGEST_LEAD_MS);
  await sleep(leadMs);
  return { leadMs };
}

/** Ends programs started from the installation, gently first. */
async function stopPrograms(pids: number[]): Promise<void> {
  const all = pids.flatMap((pid) => processTree(pid));
  for (const pid of pids) signal(pid, 'SIGTERM');
  await waitFor('the launched program to end', () => !all.some(alive), 15_000).catch(() => {
    for (const pid of all) signal(pid, 'SIGKILL');
  });
}

function signal(pid: number, name: NodeJS.Signals): void {
  try {
    process.kill(pid, name);
  } catch {
    // already gone
  }
}

export interface UpdateOutcome {
  /** What the installation held after the kill and whether the waiting start ran it, as counted in the report. */
  name: string;
  /** The waiting start ran the program after the kill (it then lives on its own for a while). */
  launched: boolean;
  problem?: string;
}

/** After the kill (and the 5 s wait for the killed tree): the installation and what the waiting start launched. */
export async function finishUpdate(
  installed: PerUserInstallation,
  started: UpdateStarted & { endedFirst: boolean; killed: ReadonlySet<number> },
): Promise<UpdateOutcome> {
  if (started.problem) return { name: 'not started', launched: false, problem: started.problem };
  const launched = programsRunning(installed.executable, started.killed);
  const holds = installed.holds();
  await stopPrograms(launched);
  const name = `${started.endedFirst ? 'installed before the kill' : 'killed'}: holds ${holds}${launched.length ? ', launched' : ''}`;
  const outcome = { name, launched: launched.length > 0 };
  if (holds !== OLD_VERSION && holds !== NEW_VERSION) return { ...outcome, problem: `the installation holds ${holds}` };
  if (started.endedFirst && (holds !== NEW_VERSION || !launched.length))
    return {
      ...outcome,
      problem: `the program ended for the update, but the installation holds ${holds} and ${launched.length} programs started`,
    };
  return outcome;
}

/** One update from 0.8.6 through to the new version running; "succeeded" or what went wrong. */
export async function updateToTheEnd(
  session: Session,
  installed: PerUserInstallation,
  serving: UpdateServing,
  executable: string,
): Promise<string> {
  if (installed.holds() !== OLD_VERSION) await installed.reset();
  serving.offer(true);
  const program = await session.startProgram({ executable });
  const id = await offeredUpdate(session);
  if (typeof id === 'string') return id;
  const answer = await updaterCall(session.page, 'updater:download_and_install', { id }, 60_000).catch(() => null);
  if (answer) return `the install answered ${JSON.stringify(answer)}`;
  const exit = await Promise.race([program.exited, sleep(60_000).then(() => 'still running')]);
  if (typeof exit === 'string' || exit.code !== 0) return `the program did not end for the update: ${JSON.stringify(exit)}`;
  const launched = await waitFor('the new version started', () => {
    const found = programsRunning(executable, new Set([program.pid]));
    return found.length ? found : undefined;
  }, 30_000).catch(() => [] as number[]);
  const holds = installed.holds();
  const spares = installed.spares();
  await stopPrograms(launched);
  if (!launched.length) return 'the new version did not start';
  if (holds !== NEW_VERSION) return `the installation holds ${holds}`;
  if (spares.length) return `left beside the installation: ${spares.join(', ')}`;
  return 'succeeded';
}
