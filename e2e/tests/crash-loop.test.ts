import { beforeAll, describe, expect, it } from 'vitest';
import { runCrashLoop } from '../crash-loop/crash-loop';
import { filesHolding } from '../harness/files-holding';
import { localStorageFiles } from '../crash-loop/local-storage-file';
import { installPerUserWithCmake, type PerUserInstallation } from '../crash-loop/per-user-installation';
import { formatReport } from '../crash-loop/report';
import { serveUpdate, type UpdateServing } from '../crash-loop/update-in-progress';
import { useSession } from '../harness/session';
import { startSecretService } from '../harness/signed-in-pet';

// CRASH_LOOP_ITERATIONS and CRASH_LOOP_SEED (a number, or `random`) choose
// the run, CRASH_LOOP_UPDATES how many iterations kill during an update (15 %
// unless told); `npm run crash-loop` runs 200 iterations.
const iterations = Number(process.env.CRASH_LOOP_ITERATIONS ?? 20);
const updates = Number(process.env.CRASH_LOOP_UPDATES ?? Math.round(iterations * 0.15));
const seedSetting = process.env.CRASH_LOOP_SEED ?? '20261216';
const seed = seedSetting === 'random' ? Math.floor(Math.random() * 2 ** 31) : Number(seedSetting);

describe('the crash loop', () => {
  const session = useSession({ desktop: { windowManager: true }, server: {}, program: false });

  let installed: PerUserInstallation;
  let serving: UpdateServing;

  beforeAll(async () => {
    startSecretService(session.spawn);
    installed = await installPerUserWithCmake();
    session.onTeardown(() => installed.remove());
    serving = await serveUpdate(installed);
    session.onTeardown(() => serving.stop());
  });

  it(`loses nothing saved through ${iterations} kills (seed ${seed})`, async () => {
    console.log(`crash loop seed ${seed}`);
    const report = await runCrashLoop(session, {
      seed,
      iterations,
      tokenPlants: Math.max(1, Math.round(iterations / 10)),
      installation: { installed, serving, updates },
      log: (line) => console.log(`${new Date().toISOString().slice(11, 19)} ${line}`),
      // A long run prints its figures so far every 20 iterations, so a stopped run still tells them.
      progress: (sofar, done) => {
        if (done % 20 === 0 && done < iterations) console.log(formatReport({ ...sofar, iterations: done }));
      },
    });
    console.log(formatReport(report));
    expect(report.problems).toEqual([]);
    expect(report.integrity.failed).toEqual([]);
    expect(report.tokens.lost).toBe(0);
    expect(report.found).toBe(report.saved);
    expect(report.updates.nextUpdate).toBe('succeeded');
  }, iterations * 90_000);

  // After many signed-in runs: the server's answers (the user's task titles
  // here) may be in local storage, which keeps the offline task list, and
  // nowhere else in the program's folders, the engine's disk cache included.
  it('leaves no answer of the server in the disk cache', async () => {
    const { userId, token } = await session.server.token('wanghao');
    const answer = (await (
      await fetch(`${session.server.api}/tasks?pageSize=5000&assigneeId=${userId}`, { headers: { Authorization: `Bearer ${token}` } })
    ).json()) as { data?: { title: string }[] };
    const titles = (answer.data ?? []).map((task) => task.title);
    expect(titles.length).toBeGreaterThan(0);
    const { XDG_DATA_HOME, XDG_CACHE_HOME } = session.desktop.env;
    const storage = new Set(localStorageFiles(XDG_DATA_HOME!));
    const isStorage = (path: string) => [...storage].some((file) => path.startsWith(file));
    expect(filesHolding([`${XDG_CACHE_HOME}`, `${XDG_DATA_HOME}`], titles, isStorage)).toEqual([]);
  });
});
