// The crash loop's figures as printed at its end.
import type { CrashLoopReport } from './crash-loop';

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)]! : NaN;
};

export function formatReport(report: CrashLoopReport): string {
  const { kills, tokens, integrity, updates } = report;
  return [
    `crash loop: seed ${report.seed}, ${report.iterations} iterations`,
    `kills: host ${kills.host}, whole tree ${kills.tree}, web process ${kills.web}, during start-up ${report.startupKills}`,
    `kills inside the commit window: ${report.killsInCommitWindow}, unsaved changes lost there: ${report.unsavedLost}`,
    `saved changes: ${report.saved}, found: ${report.found}`,
    `integrity_check: ${integrity.ok} ok, ${integrity.failed.length} failed`,
    `start at login: ${report.autostart.iterations} iterations toggled it ${report.autostart.toggles} times; after the kill an entry ${report.autostart.entry}, none ${report.autostart.none}`,
    `token: planted ${tokens.planted}, lost ${tokens.lost}, finally in the secret store only ${tokens.inSecretStoreOnly}`,
    report.recoveryMs.length
      ? `web-process recovery: median ${median(report.recoveryMs)} ms, max ${Math.max(...report.recoveryMs)} ms (${report.recoveryMs.length} kills)`
      : 'web-process recovery: no web process killed',
    `updates: ${updates.iterations} iterations; after the kill: ${
      Object.entries(updates.outcomes)
        .map(([outcome, count]) => `${outcome} ${count}`)
        .join(', ') || 'none'
    }`,
    `beside the installation after the loop: ${updates.sparesAfterLoop.length} (${updates.sparesAfterLoop.join(', ')}); the next update: ${updates.nextUpdate}`,
    `problems: ${report.problems.length}`,
    ...report.problems.map((problem) => `  ${problem}`),
    ...integrity.failed.map((failure) => `  ${failure}`),
  ].join('\n');
}
