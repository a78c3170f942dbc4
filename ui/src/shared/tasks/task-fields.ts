// Readers for task fields that come straight from the server's JSON. A value
// of the wrong type counts as absent, so one odd record never breaks a view.

/** A finite number, else null (a text "3" is not a number here). */
export const numberField = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

/** A text, else the empty text. */
export const textField = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The instant a time stamp names, in ms, or null when it is absent or does not parse. */
export function instantField(value: unknown): number | null {
  if (typeof value !== 'string' || value === '') return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : ms;
}

/**
 * `part` of `whole` as a whole percent, halves rounded up, computed on whole
 * numbers: 29 of 200 is 15 (the floating-point 29 / 200 * 100 is 14.499…).
 */
export function wholePercent(part: number, whole: number): number {
  if (whole <= 0) return 0;
  return Math.floor((200 * part + whole) / (2 * whole));
}
