// Growth of a quantity sampled over time: the least-squares slope, so that a
// collection in the middle of the window counts for what it brings back.

export interface Sample {
  minutes: number;
  value: number;
}

/** Slope in value units per hour over the samples from `fromMinutes` on; NaN with fewer than two. */
export function growthPerHour(samples: readonly Sample[], fromMinutes: number): number {
  const window = samples.filter((s) => s.minutes >= fromMinutes && Number.isFinite(s.value));
  if (window.length < 2) return NaN;
  const meanX = window.reduce((sum, s) => sum + s.minutes, 0) / window.length;
  const meanY = window.reduce((sum, s) => sum + s.value, 0) / window.length;
  let covariance = 0;
  let variance = 0;
  for (const s of window) {
    covariance += (s.minutes - meanX) * (s.value - meanY);
    variance += (s.minutes - meanX) ** 2;
  }
  return (covariance / variance) * 60;
}
