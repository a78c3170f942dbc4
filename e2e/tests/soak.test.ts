import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { artifactsDir } from '../harness/artifacts';
import { useStage } from '../harness/stage';
import { signIn } from '../harness/signed-in-pet';
import { summarise } from '../soak/summary';
import { runSoak } from '../soak/soak-run';
import { rulesFor, soakVerdict } from '../soak/verdict';
import { watchXResources, type XResourceWatch } from '../soak/x-resources';

// SOAK_MINUTES sets the length (`npm run soak -- --minutes 120` for the long
// run, which also holds the memory's growth to its limit). Without it the soak
// is left out of `npm test`: scripts/test.sh runs the ten-minute soak on its
// own, in the background beside the other suites.
const minutes = Number(process.env.SOAK_MINUTES ?? 10);
const csv = process.env.SOAK_CSV ?? join(artifactsDir, 'soak.csv');
const LONG_RUN_MINUTES = 60;

describe.skipIf(!process.env.SOAK_MINUTES)('the soak', () => {
  const stage = useStage({ program: false });
  const { session } = stage;
  let xResources: XResourceWatch;

  beforeAll(async () => {
    xResources = await watchXResources(session.desktop);
    await stage.startProgram();
    await session.petWindowId();
    await signIn(session.page, session.server, { login: 'lead-tech', storage: { 'pet-poll-interval': '15' } });
  }, 180_000);

  it(`holds its resources and its connection through ${minutes} minutes as a lead`, async () => {
    const result = await runSoak(stage, {
      minutes,
      lead: 'lead-tech',
      csv,
      xResources,
      failureShots: join(artifactsDir, 'soak-failed-step'),
      log: (line) => console.log(`soak: ${line}`),
    });
    const rules = rulesFor(minutes, minutes >= LONG_RUN_MINUTES ? 1 : undefined);
    const verdict = soakVerdict(result.rows, result.faults, rules);
    console.log(summarise(result, verdict, rules, csv));
    expect(verdict.problems).toEqual([]);
  }, (minutes + 10) * 60_000);
});
