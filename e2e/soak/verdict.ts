// Whether a soak run passed, from its samples and the faults seen during it:
// memory may not keep growing (least-squares slope of the PSS), no count of
// held things may be higher late in the run than early in it, and nothing
// may have ended or failed on the way.
import { growthPerHour } from '../bench/growth-fit';

export const COUNTS = ['fds', 'threads', 'processes', 'xWindows', 'xPixmaps', 'xPictures', 'xGcs', 'xPixmapKiB'] as const;
export type CountName = (typeof COUNTS)[number];

export type SoakSample = { minutes: number; pssMiB: number } & Record<CountName, number>;

export interface SoakFaults {
  /** How the program ended during the run, if it did. */
  crash?: string;
  /** Web processes of the program that ended during the run. */
  webProcessEnds: number;
  /** Uncaught errors and unhandled rejections of the page. */
  pageErrors: string[];
  /** Whether the live event stream was connected when the run ended. */
  streamConnected: boolean;
}

export interface Window {
  from: number;
  to: number;
}

export interface VerdictRules {
  /** The PSS slope is fitted over the samples from this minute on. */
  pssFromMinute: number;
  /** The slope's limit in MiB per hour; without it the slope is reported only. */
  pssLimitMiBPerHour?: number;
  early: Window;
  late: Window;
}

export interface Verdict {
  pssMiBPerHour: number;
  problems: string[];
}

function highest(samples: readonly SoakSample[], name: CountName, window: Window): number {
  const values = samples.filter((s) => s.minutes >= window.from && s.minutes <= window.to).map((s) => s[name]);
  return values.length ? Math.max(...values) : NaN;
}

/** The windows for a run of `minutes`: 10–40 against the last quarter, scaled down for short runs (3–5 against 8–10). */
export function rulesFor(minutes: number, pssLimitMiBPerHour?: number): VerdictRules {
  const late = { from: minutes * 0.75, to: minutes };
  if (minutes >= 60) return { pssFromMinute: 10, pssLimitMiBPerHour, early: { from: 10, to: minutes / 3 }, late };
  return { pssFromMinute: minutes * 0.3, pssLimitMiBPerHour, early: { from: minutes * 0.3, to: minutes * 0.5 }, late: { from: minutes * 0.8, to: minutes } };
}

export function soakVerdict(samples: readonly SoakSample[], faults: SoakFaults, rules: VerdictRules): Verdict {
  const problems: string[] = [];
  const pssMiBPerHour = growthPerHour(
    samples.map((s) => ({ minutes: s.minutes, value: s.pssMiB })),
    rules.pssFromMinute,
  );
  if (rules.pssLimitMiBPerHour !== undefined && !(pssMiBPerHour <= rules.pssLimitMiBPerHour)) {
    problems.push(`PSS grows ${pssMiBPerHour.toFixed(2)} MiB/hour from minute ${rules.pssFromMinute} (limit ${rules.pssLimitMiBPerHour})`);
  }
  for (const name of COUNTS) {
    const early = highest(samples, name, rules.early);
    const late = highest(samples, name, rules.late);
    if (Number.isNaN(early) || Number.isNaN(late)) problems.push(`${name}: no samples in minutes ${rules.early.from}–${rules.early.to} or ${rules.late.from}–${rules.late.to}`);
    else if (late > early) problems.push(`${name}: highest ${late} in minutes ${rules.late.from}–${rules.late.to}, above ${early} in ${rules.early.from}–${rules.early.to}`);
  }
  if (faults.crash) problems.push(`the program ended: ${faults.crash}`);
  if (faults.webProcessEnds > 0) problems.push(`${faults.webProcessEnds} web process end(s)`);
  for (const error of faults.pageErrors) problems.push(`page error: ${error}`);
  if (!faults.streamConnected) problems.push('the live event stream was not connected at the end');
  return { pssMiBPerHour, problems };
}
