// The long soak: `npm run soak -- --minutes 120 [--csv FILE]` runs the soak
// test for that long (the memory's growth then has its limit too) and draws
// its plot into docs/soak.png.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { minutes: { type: 'string', default: '120' }, csv: { type: 'string' } } });
const e2e = fileURLToPath(new URL('..', import.meta.url));
const csv = values.csv ?? fileURLToPath(new URL('../artifacts/soak.csv', import.meta.url));
const env = { ...process.env, SOAK_MINUTES: values.minutes, SOAK_CSV: csv };
const test = spawnSync('npx', ['vitest', 'run', 'tests/soak.test.ts'], { cwd: e2e, env, stdio: 'inherit' });
const plot = spawnSync('sh', ['soak/plot.sh', csv], { cwd: e2e, stdio: 'inherit' });
process.exit((test.status ?? 1) || (plot.status ?? 1));
