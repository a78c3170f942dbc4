// The value an estimate row holds for what is typed into its field.

export const MIN_ESTIMATE_DAYS = 0.5;
export const MAX_ESTIMATE_DAYS = 30;
export const ESTIMATE_STEP = 0.5;
export const FIRST_ESTIMATE_DAYS = 1;

/** Not a number or 0 gives 0.5; the rest is held between 0.5 and 30, off-step values kept. */
export function heldEstimate(text: string): number {
  const days = Number(text.trim());
  if (!Number.isFinite(days) || days === 0) return MIN_ESTIMATE_DAYS;
  return Math.min(MAX_ESTIMATE_DAYS, Math.max(MIN_ESTIMATE_DAYS, days));
}
