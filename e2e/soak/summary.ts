// The soak's figures for its report: memory at minute 10 and at the end,
// its slope and peak, CPU per minute, the counts at minute 10 and the end,
// and what the driver did.
import type { SoakResult, SoakRow } from './soak-run';
import { COUNTS, type Verdict } from './verdict';

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]! : NaN;
}

/** The sample nearest to `minutes`. */
function at(rows: SoakRow[], minutes: number): SoakRow | undefined {
  return rows.reduce<SoakRow | undefined>((best, row) => (!best || Math.abs(row.minutes - minutes) < Math.abs(best.minutes - minutes) ? row : best), undefined);
}

export function summarise(result: SoakResult, verdict: Verdict, csv: string): string {
  const rows = result.rows.filter((row) => row.minutes > 0);
  const last = result.rows.at(-1);
  const ten = at(result.rows, 10);
  const cpu = rows.map((row) => row.cpuPercent);
  const xvfb = rows.map((row) => row.xvfbCpuPercent);
  const load = rows.map((row) => row.load);
  const counts = (row: SoakRow | undefined) => (row ? COUNTS.map((name) => `${name} ${row[name]}`).join(', ') : '-');
  return [
    `soak: ${last?.minutes ?? 0} minutes, ${result.rows.length} samples in ${csv}; load average median ${quantile(load, 0.5)}, max ${Math.max(...load)}`,
    `PSS: ${ten?.pssMiB} MiB at minute ${ten?.minutes}, ${last?.pssMiB} MiB at minute ${last?.minutes}, peak ${Math.max(...result.rows.map((row) => row.pssMiB))} MiB; slope ${verdict.pssMiBPerHour.toFixed(2)} MiB/hour`,
    `CPU of the tree per minute, % of a core: median ${quantile(cpu, 0.5).toFixed(2)}, p95 ${quantile(cpu, 0.95).toFixed(2)}; Xvfb median ${quantile(xvfb, 0.5).toFixed(2)}, p95 ${quantile(xvfb, 0.95).toFixed(2)}`,
    `at minute ${ten?.minutes}: ${counts(ten)}`,
    `at minute ${last?.minutes}: ${counts(last)}`,
    `DOM nodes: ${ten?.domNodes} at minute ${ten?.minutes}, ${last?.domNodes} at the end`,
    `demo events ${result.demoEvents} (${result.demoRefused} refused by the server); questions ${JSON.stringify(result.answers)}; failed driver steps ${JSON.stringify(result.failedSteps)}`,
    `faults: ${JSON.stringify(result.faults)}`,
    verdict.problems.length ? `problems:\n  ${verdict.problems.join('\n  ')}` : 'verdict: passed',
  ].join('\n');
}
