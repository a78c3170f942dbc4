// Local calendar days. A day here is a date on the local calendar, not a
// fixed 86400000 ms: in a week with a clock change one day is 23 or 25 hours
// long, and fixed steps would name one date twice and shift bars by an hour.

/** Local midnight at the start of the day that holds `ms`. */
export function localMidnight(ms: number): number {
  const date = new Date(ms);
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** Local midnight `days` calendar days after the local day that holds `ms`. */
export function addLocalDays(ms: number, days: number): number {
  const date = new Date(ms);
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days).getTime();
}

/** A whole number that grows by one from each local date to the next. */
export function dayNumber(ms: number): number {
  const date = new Date(ms);
  return Math.round(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / 86400000);
}

/** Where `ms` lies within its local day, from 0 at midnight towards 1. */
export function fractionOfDay(ms: number): number {
  const start = localMidnight(ms);
  return (ms - start) / (addLocalDays(ms, 1) - start);
}
