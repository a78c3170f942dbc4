// The soak's figures for its report: memory where its slope is fitted from
// (minute 10, or 3 in a ten-minute run) and at the end, its slope and peak,
// CPU per minute, the counts there and at the end, and what the driver did.
import { growthPerHour } from '../bench/growth-fit';
import type { SoakResult, SoakRow } from './soak-run';
import { COUNTS, type Verdict, type VerdictRules } from './verdict';

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]! : NaN;
}

/** The sample nearest to `minutes`. */
function at(rows: SoakRow[], minutes: number): SoakRow | undefined {
  return rows.reduce<SoakRow | undefined>((best, row) => (!best || Math.abs(row.minutes - minutes) < Math.abs(best.minutes - minutes) ? row : best), undefined);
}

export function summarise(result: SoakResult, verdict: Verdict, rules: VerdictRules, csv: string): string {
  const rows = result.rows.filter((row) => row.minutes > 0);
  const last = result.rows.at(-1);
  const first = at(result.rows, rules.pssFromMinute);
  const cpu = rows.map((row) => row.cpuPercent);
  const xvfb = rows.map((row) => row.xvfbCpuPercent);
  const load = rows.map((row) => row.load);
  const counts = (row: SoakRow | undefined) => (row ? COUNTS.map((name) => `${name} ${row[name]}`).join(', ') : '-');
  return [
    `soak: ${last?.minutes ?? 0} minutes, ${result.rows.length} samples in ${csv}; load average median ${quantile(load, 0.5)}, max ${Math.max(...load)}`,
    `PSS: ${first?.pssMiB} MiB at minute ${first?.minutes}, ${last?.pssMiB} MiB at minute ${last?.minutes}, peak ${Math.max(...result.rows.map((row) => row.pssMiB))} MiB; slope from minute ${rules.pssFromMinute} ${verdict.pssMiBPerHour.toFixed(2)} MiB/hour`,
    `anonymous memory: ${first?.anonMiB} MiB at minute ${first?.minutes}, ${last?.anonMiB} MiB at the end; slope from minute ${rules.pssFromMinute} ${growthPerHour(
      result.rows.map((row) => ({ minutes: row.minutes, value: row.anonMiB })),
      rules.pssFromMinute,
    ).toFixed(2)} MiB/hour (PSS moves with what other programs share; this does not)`,
    `CPU of the tree per minute, % of a core: median ${quantile(cpu, 0.5).toFixed(2)}, p95 ${quantile(cpu, 0.95).toFixed(2)}; Xvfb median ${quantile(xvfb, 0.5).toFixed(2)}, p95 ${quantile(xvfb, 0.95).toFixed(2)}`,
    `at minute ${first?.minutes}: ${counts(first)}`,
    `at minute ${last?.minutes}: ${counts(last)}`,
    `DOM nodes: ${first?.domNodes} at minute ${first?.minutes}, ${last?.domNodes} at the end`,
    `demo events ${result.demoEvents} (${result.demoRefused} refused by the server); questions ${JSON.stringify(result.answers)}; failed driver steps ${JSON.stringify(result.failedSteps)}`,
    `faults: ${JSON.stringify(result.faults)}`,
    verdict.problems.length ? `problems:\n  ${verdict.problems.join('\n  ')}` : 'verdict: passed',
  ].join('\n');
}
