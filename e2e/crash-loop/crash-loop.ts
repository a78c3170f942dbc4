// The crash loop: seeded iterations, each starting the signed-in program,
// running the saving workload for a random 0-8 s and killing the host alone,
// the whole process tree at once or only the web process; after every kill
// the pass rules are checked and any broken one is noted.
import { alive, comm, processTree } from '../harness/cost';
import { sleep, waitFor } from '../harness/processes';
import type { Session } from '../harness/session';
import { signIn } from '../harness/signed-in-pet';
import { killWebProcess, reattachPage } from '../harness/web-process';
import { programPath } from '../harness/program';
import { entryProblems, hasEntry, temporaries } from './autostart-entries';
import { integrityCheck, localStorageFiles, plantItem, readItems } from './local-storage-file';
import { OLD_VERSION, type PerUserInstallation } from './per-user-installation';
import { checkConversation, SAVED_AFTER_MS, SettingHistory, type StoredMessage } from './saved-changes';
import { seededRandom, type Random } from './seeded-random';
import { finishUpdate, startUpdate, updateToTheEnd, type UpdateServing } from './update-in-progress';
import { MODE_KEY, PET_SHOWN, SETTINGS, Workload, type WorkloadRecord } from './workload';

export type KillTarget = 'host' | 'tree' | 'web';
const TOKEN_KEY = 'pet-auth-token';

export interface CrashLoopOptions {
  seed: number;
  iterations: number;
  /** How many iterations plant the token in local storage before a kill during start-up. */
  tokenPlants: number;
  /**
   * The per-user installation every iteration runs the program from (the
   * updater's test server offering it 0.8.7); `updates` iterations start that
   * update before their kill. Without it the test build runs where it was built.
   */
  installation?: { installed: PerUserInstallation; serving: UpdateServing; updates: number };
  log(line: string): void;
  /** Told after every iteration, with the figures so far. */
  progress?(report: CrashLoopReport, done: number): void;
}

export interface CrashLoopReport {
  seed: number;
  iterations: number;
  kills: Record<KillTarget, number>;
  /** Kills during start-up, after the token was planted. */
  startupKills: number;
  /** Kills less than 1 s after a change showed, and the losses among those changes (allowed). */
  killsInCommitWindow: number;
  unsavedLost: number;
  saved: number;
  found: number;
  integrity: { ok: number; failed: string[] };
  tokens: { planted: number; lost: number; inSecretStoreOnly: number };
  /** Kills after toggling start at login, and what the entry was then. */
  autostart: { iterations: number; toggles: number; entry: number; none: number };
  /** From killing the web process to the pet shown again, signed in. */
  recoveryMs: number[];
  /** What the installation held after each kill during an update, counted; what was left beside it; the update after the loop. */
  updates: { iterations: number; outcomes: Record<string, number>; sparesAfterLoop: string[]; nextUpdate: string };
  problems: string[];
}

function pickTarget(random: Random): KillTarget {
  const roll = random.next();
  return roll < 0.4 ? 'host' : roll < 0.8 ? 'tree' : 'web';
}

const petShown = (session: Session) =>
  session.page.execute<boolean>(`return !!document.querySelector(arguments[0]);`, PET_SHOWN).catch(() => false);

export async function runCrashLoop(session: Session, options: CrashLoopOptions): Promise<CrashLoopReport> {
  const random = seededRandom(options.seed);
  const report: CrashLoopReport = {
    seed: options.seed,
    iterations: options.iterations,
    kills: { host: 0, tree: 0, web: 0 },
    startupKills: 0,
    killsInCommitWindow: 0,
    unsavedLost: 0,
    saved: 0,
    found: 0,
    integrity: { ok: 0, failed: [] },
    tokens: { planted: 0, lost: 0, inSecretStoreOnly: 0 },
    autostart: { iterations: 0, toggles: 0, entry: 0, none: 0 },
    recoveryMs: [],
    updates: { iterations: 0, outcomes: {}, sparesAfterLoop: [], nextUpdate: 'not tried' },
    problems: [],
  };
  const installation = options.installation;
  const executable = installation?.installed.executable ?? programPath;
  const dataHome = session.desktop.env.XDG_DATA_HOME!;
  const configHome = session.desktop.env.XDG_CONFIG_HOME!;
  const login = 'wanghao';
  const { userId, token: driverToken } = await session.server.token(login);
  const todoTitles = async () => {
    const answer = await fetch(`${session.server.api}/tasks?pageSize=5000&assigneeId=${userId}`, {
      headers: { Authorization: `Bearer ${driverToken}` },
    }).then((response) => response.json() as Promise<{ data?: { title: string; status: string }[] }>);
    return (answer.data ?? []).filter((task) => task.status === 'TODO').map((task) => task.title);
  };
  // The token the first sign-in stores; the server issues a new one on each request.
  let token = '';
  const settings = new SettingHistory();
  // Planting iterations are spread over the loop, never the last two (the start-up kill and the check follow).
  const plants = new Set<number>();
  while (plants.size < Math.min(options.tokenPlants, Math.floor((options.iterations - 2) / 3)))
    plants.add(1 + 3 * random.int(0, Math.floor((options.iterations - 3) / 3)));
  // Update iterations: neither a planting one nor the start-up kill after it.
  const free = [...Array(options.iterations).keys()].filter((i) => !plants.has(i) && !plants.has(i - 1));
  const updates = new Set<number>();
  while (updates.size < Math.min(installation?.updates ?? 0, free.length)) updates.add(random.pick(free));
  let startupKill = false;
  let tokenPlanted = false;
  let signedIn = false;
  let last: { record: WorkloadRecord; killAt: number; mark: string } | undefined;
  const problemsOf = (i: number) => (text: string) => {
    report.problems.push(`iteration ${i}: ${text}`);
    options.log(`  problem: ${text}`);
  };

  session.spawn('xterm', ['-title', 'crash-loop-xterm', '-geometry', '60x8+0+900']);

  for (let i = 0; i < options.iterations; i++) {
    const problem = problemsOf(i);

    // With the program stopped: the files as the last kill left them.
    const files = localStorageFiles(dataHome);
    for (const file of files) {
      const verdict = await integrityCheck(file).catch((error) => String(error));
      if (verdict === 'ok') report.integrity.ok++;
      else report.integrity.failed.push(`iteration ${i}: ${file}: ${verdict}`);
    }
    const items = await pageItems(files);
    if (last) {
      const tally = settings.check((key) => (key === MODE_KEY ? modeOf(items.get(MODE_KEY)) : (items.get(key) ?? null)), last.killAt);
      const chat = checkConversation(storedMessages(items.get(`pet-chat-convos:${userId}`)), last.record.messages, last.killAt, last.mark);
      report.saved += tally.saved + chat.saved;
      report.found += tally.found + chat.found;
      if (last.killAt - last.record.lastChangeAt < SAVED_AFTER_MS) {
        report.killsInCommitWindow++;
        report.unsavedLost += tally.unsavedLost + chat.unsavedLost;
      }
      [...tally.problems, ...chat.problems, ...last.record.problems].forEach(problem);
      last = undefined;
    }

    if (startupKill) {
      // The token planted in local storage, the secret store emptied: kill while the page moves it.
      const target = random.next() < 0.5 ? 'host' : 'tree';
      const program = await session.startProgram({ page: false, executable });
      await sleep(random.int(0, 2500));
      const tree = processTree(program.pid);
      await kill(program.pid, target);
      report.startupKills++;
      options.log(`${i}: start-up kill (${target})`);
      startupKill = false;
      await expectTreeGone(program.pid, tree, problem);
      options.progress?.(report, i + 1);
      continue;
    }

    const plant = plants.has(i);
    const update = installation && updates.has(i) ? installation : undefined;
    // A planting iteration empties the secret store before its kill; a new page
    // started meanwhile (after a web-process kill) would rightly sign out. An
    // update goes on when only the web process ends.
    const target = plant || update ? (random.next() < 0.5 ? 'host' : 'tree') : pickTarget(random);
    const workloadMs = random.int(0, 8000);
    const toggleAutostart = random.next() < 0.4;
    options.log(
      `${i}: workload ${workloadMs} ms, kill ${target}${plant ? ', token planted' : ''}${update ? ', update in progress' : ''}${toggleAutostart ? ', start at login toggled' : ''}`,
    );

    // Each update starts from 0.8.6, so that a tree mixing the two versions shows.
    if (update && update.installed.holds() !== OLD_VERSION) await update.installed.reset();
    const program = await session.startProgram({ executable });
    const shown = signedIn && (await waitFor('the pet', () => petShown(session), 30_000).catch(() => false));
    if (!signedIn || !shown) {
      if (signedIn) problem(`the pet did not come back signed in: ${await whatShows(session)}`);
      if (signedIn && tokenPlanted) report.tokens.lost++;
      await signIn(session.page, session.server, { login });
      token = await session.builtin<string>('secret:get', { name: TOKEN_KEY });
      signedIn = true;
    }
    const left = temporaries(configHome);
    if (left.length) problem(`temporary autostart files left after the start: ${left.join(', ')}`);
    const mode = modeOf(await session.page.execute<string | null>(`return localStorage.getItem(arguments[0]);`, MODE_KEY));
    if (mode !== 'mini' && mode !== 'full') problem(`pet-state has no valid mode: ${mode}`);
    await checkToken(session, token, tokenPlanted, report, problem);
    tokenPlanted = false;
    for (const [key, value] of await readSettings(session)) settings.found(key, value);
    settings.found(MODE_KEY, mode);

    const mark = `crash-loop ${i}-`;
    const workload = new Workload(session, random, settings, mark, todoTitles);
    await workload.run(workloadMs, { toggleAutostart });
    if (plant) await session.builtin('secret:remove', { name: TOKEN_KEY });

    const updating = update ? await startUpdate(session, update.serving, random) : undefined;

    const tree = processTree(program.pid);
    const killAt = Date.now();
    report.kills[target]++;
    if (target === 'web') {
      await killWebProcess(program.pid);
      await reattachPage(session);
      const back = await waitFor('the pet back after the web process ended', () => petShown(session), 60_000).catch(() => false);
      if (back) report.recoveryMs.push(Date.now() - killAt);
      else problem('the pet did not come back after the web process ended');
      await program.stop();
    } else {
      const endedFirst = program.process.child.exitCode !== null;
      await kill(program.pid, target);
      await expectTreeGone(program.pid, tree, problem);
      if (update && updating) {
        const outcome = await finishUpdate(update.installed, { ...updating, endedFirst, killed: new Set(tree) });
        if (outcome.problem) problem(outcome.problem);
        update.serving.offer(false);
        // Offered an update, the page (the killed one or the launched one) may show its notice, which brings
        // the full pet: a mode the driver did not set, allowed as a later one.
        settings.wrote(MODE_KEY, 'full', Date.now());
        report.updates.iterations++;
        report.updates.outcomes[outcome.name] = (report.updates.outcomes[outcome.name] ?? 0) + 1;
        options.log(`  update: ${outcome.name}`);
      }
    }
    last = { record: workload.record, killAt, mark };
    if (toggleAutostart) {
      (await entryProblems(configHome, executable)).forEach(problem);
      report.autostart.iterations++;
      report.autostart.toggles += workload.record.autostartToggles;
      if (hasEntry(configHome)) report.autostart.entry++;
      else report.autostart.none++;
    }
    options.log(`  ${workload.record.messages.length} chat messages, ${workload.record.cardsConfirmed} cards confirmed`);

    if (plant) {
      const file = await pageFile(localStorageFiles(dataHome));
      if (file) {
        await plantItem(file, TOKEN_KEY, token);
        report.tokens.planted++;
        tokenPlanted = true;
        startupKill = true;
      }
    }
    options.progress?.(report, i + 1);
  }
  await session.startProgram({ page: false, executable }).then((program) => program.stop());
  if (installation) {
    // A kill while the package is unpacked leaves one folder and its download beside it; never more.
    const spares = (report.updates.sparesAfterLoop = installation.installed.spares());
    const folders = spares.filter((name) => name.startsWith('.plumwick-pet.update-'));
    const downloads = spares.filter((name) => name.startsWith('.plumwick-pet.download-'));
    if (folders.length > 1 || downloads.length > 1 || folders.length + downloads.length < spares.length)
      problemsOf(options.iterations)(`more than one spare folder or download beside the installation: ${spares.join(', ')}`);
    report.updates.nextUpdate = await updateToTheEnd(session, installation.installed, installation.serving, executable);
  }
  return report;
}

/** What the page shows and where the token is, for a start that did not sign in. */
async function whatShows(session: Session): Promise<string> {
  const page = await session.page
    .execute<string>(
      `return [document.querySelector('[data-testid="sign-in"]') ? 'the sign-in screen' : 'no sign-in screen',
               'token in local storage: ' + (localStorage.getItem('pet-auth-token') !== null)].join(', ');`,
    )
    .catch((error) => `no page (${error})`);
  const stored = await session.builtin<string | null>('secret:get', { name: TOKEN_KEY }).catch(() => null);
  return `${page}, token in the secret store: ${!!stored}`;
}

/** The page's own database among the engine's files: the one holding the signed-in user. */
async function pageFile(files: string[]): Promise<string | undefined> {
  for (const file of files) if ((await readItems(file).catch(() => new Map())).has('pet-user')) return file;
  return undefined;
}

async function pageItems(files: string[]): Promise<Map<string, string>> {
  const file = await pageFile(files);
  return file ? readItems(file) : new Map();
}

async function kill(pid: number, target: 'host' | 'tree'): Promise<void> {
  const pids = target === 'host' ? [pid] : processTree(pid);
  for (const each of pids) {
    try {
      process.kill(each, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

/** No process of the killed program is left 5 s later. */
async function expectTreeGone(pid: number, tree: number[], problem: (text: string) => void): Promise<void> {
  await sleep(5000);
  const left = [...new Set([...tree, ...processTree(pid)])].filter(alive);
  if (left.length) problem(`left after the kill: ${left.map((p) => `${p} ${comm(p)}`).join(', ')}`);
}

async function checkToken(
  session: Session,
  token: string,
  planted: boolean,
  report: CrashLoopReport,
  problem: (text: string) => void,
): Promise<void> {
  // The page moves a planted token at start-up; give it the time it takes.
  const inStorage = () => session.page.execute<string | null>(`return localStorage.getItem(arguments[0]);`, TOKEN_KEY);
  await waitFor('the token out of local storage', async () => (await inStorage()) === null, 10_000).catch(() => {});
  const stored = await session.builtin<string | null>('secret:get', { name: TOKEN_KEY }).catch(() => null);
  const leftInStorage = (await inStorage()) !== null;
  if (stored !== token) {
    problem('the token is not in the secret store');
    if (planted) report.tokens.lost++;
    await session.builtin('secret:set', { name: TOKEN_KEY, value: token });
  }
  if (leftInStorage) problem('the token is in local storage');
  if (planted && stored === token && !leftInStorage) report.tokens.inSecretStoreOnly++;
}

async function readSettings(session: Session): Promise<[string, string | null][]> {
  return session.page.execute(`return arguments[0].map((key) => [key, localStorage.getItem(key)]);`, Object.keys(SETTINGS));
}

function modeOf(text: string | null | undefined): string | null {
  try {
    return (JSON.parse(text ?? 'null') as { state?: { mode?: string } } | null)?.state?.mode ?? null;
  } catch {
    return null;
  }
}

function storedMessages(text: string | undefined): StoredMessage[] {
  try {
    const list = JSON.parse(text ?? '[]') as { messages?: StoredMessage[] }[];
    return list.flatMap((conversation) => conversation.messages ?? []);
  } catch {
    return [{ role: 'user', content: `unreadable conversations: ${text}` }];
  }
}
