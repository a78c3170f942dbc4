// When the pet keeps quiet: until a chosen time (`pet-dnd-until`), or inside
// the daily quiet hours unless the user ended today's early
// (`pet-quiet-skip`). All times are local wall-clock times; instants are Unix
// ms. Hours run from start up to (not including) end, across midnight when
// start is later than end, and never when the two are equal.

export interface QuietSettings {
  hoursOn: boolean;
  /** Minutes after local midnight. */
  start: number;
  end: number;
  dndUntil: number | null;
  skipUntil: number | null;
}

export interface QuietStatus {
  quiet: boolean;
  /** The first instant at which the pet speaks again; null when not quiet. */
  until: number | null;
}

export const DEFAULT_QUIET_START = 12 * 60;
export const DEFAULT_QUIET_END = 13 * 60 + 30;
/** A stored instant further ahead is a clock set back or a broken value, not a wish. */
export const MAX_AHEAD_MS = 36 * 60 * 60 * 1000;
const MINUTE_MS = 60 * 1000;

/** "HH:MM" as minutes after midnight; null for anything else. */
export function parseClock(text: string | null): number | null {
  const match = /^(\d{2}):(\d{2})$/.exec(text ?? '');
  if (!match) return null;
  const [hours, minutes] = [Number(match[1]), Number(match[2])];
  return hours < 24 && minutes < 60 ? hours * 60 + minutes : null;
}

export const formatClock = (minutes: number): string =>
  `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;

/** A stored instant, or null when it is not a whole number, negative or too far ahead. */
export function parseInstant(text: string | null, now: number): number | null {
  if (text === null || !/^\d+$/.test(text.trim())) return null;
  const at = Number(text);
  return Number.isSafeInteger(at) && at <= now + MAX_AHEAD_MS ? at : null;
}

const minuteOfDay = (at: number): number => {
  const date = new Date(at);
  return date.getHours() * 60 + date.getMinutes();
};

export function inQuietHours(settings: Pick<QuietSettings, 'start' | 'end'>, at: number): boolean {
  const { start, end } = settings;
  const minute = minuteOfDay(at);
  if (start === end) return false;
  return start < end ? minute >= start && minute < end : minute >= start || minute < end;
}

/**
 * The first instant after `after` at which the local time reaches `minutes`:
 * on a day the clocks skip that time, the instant they jump past it.
 */
export function nextLocalTime(after: number, minutes: number): number {
  const base = new Date(after);
  const onDay = (days: number) =>
    new Date(base.getFullYear(), base.getMonth(), base.getDate() + days, Math.floor(minutes / 60), minutes % 60).getTime();
  let at = onDay(0);
  if (at <= after) at = onDay(1);
  // A skipped time is moved past the gap by the Date constructor; the clocks
  // reached it at the jump, the first minute of the day at or after it.
  if (minuteOfDay(at) !== minutes) {
    const day = new Date(at).getDate();
    while (at - MINUTE_MS > after && new Date(at - MINUTE_MS).getDate() === day && minuteOfDay(at - MINUTE_MS) >= minutes) {
      at -= MINUTE_MS;
    }
  }
  return at;
}

const dndHolds = (settings: QuietSettings, at: number) => settings.dndUntil !== null && settings.dndUntil > at;
const hoursHold = (settings: QuietSettings, at: number) =>
  settings.hoursOn && inQuietHours(settings, at) && !(settings.skipUntil !== null && settings.skipUntil > at);

export function quietStatus(settings: QuietSettings, now: number): QuietStatus {
  let at = now;
  // Spans that touch or overlap are one: walk to the end of each in turn.
  for (let step = 0; step < 8; step++) {
    if (dndHolds(settings, at)) at = settings.dndUntil as number;
    else if (hoursHold(settings, at)) at = nextLocalTime(at, settings.end);
    else break;
  }
  return at === now ? { quiet: false, until: null } : { quiet: true, until: at };
}

/** The next instant after `now` at which the status may change. */
export function nextBoundary(settings: QuietSettings, now: number): number | null {
  const candidates = [settings.dndUntil, settings.skipUntil].filter((at): at is number => at !== null && at > now);
  if (settings.hoursOn && settings.start !== settings.end) {
    candidates.push(nextLocalTime(now, settings.start), nextLocalTime(now, settings.end));
  }
  return candidates.length === 0 ? null : Math.min(...candidates);
}

/** "到明早 8:00": the next local 08:00 by calendar day. */
export const nextMorning = (now: number): number => nextLocalTime(now, 8 * 60);

/** "HH:MM" on the same local day as `now`, else "明天 HH:MM". */
export function formatUntil(until: number, now: number): string {
  const [a, b] = [new Date(until), new Date(now)];
  const clock = formatClock(a.getHours() * 60 + a.getMinutes());
  const sameDay = a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
  return sameDay ? clock : `明天 ${clock}`;
}
