export const DAY_MS = 86_400_000;

export type Clock = () => Date;
export const systemClock: Clock = () => new Date();

/** The 24-character UTC form (2024-05-03T08:00:00.000Z), which sorts in time order as text. */
export const isoUtc = (date: Date): string => date.toISOString();

export const addDays = (date: Date, days: number): Date => new Date(date.getTime() + days * DAY_MS);

/** YYYY-MM-DD of the server's local calendar day. */
export function localDate(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The same local clock time `days` calendar days later (DST-safe, unlike adding 24 h steps). */
export function addCalendarDays(date: Date, days: number): Date {
  const moved = new Date(date.getTime());
  moved.setDate(moved.getDate() + days);
  return moved;
}

/** Local time of day on the calendar day `days` from `date`. */
export function atLocalTime(date: Date, days: number, hours: number, minutes = 0): Date {
  const moved = addCalendarDays(date, days);
  moved.setHours(hours, minutes, 0, 0);
  return moved;
}
