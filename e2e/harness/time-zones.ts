// Time zones that give the program a chosen local hour whatever the hour of
// the machine running it. The morning's behaviour (the greeting at 8–9, the
// check-in offer at 9–11, the 09:30 briefing) and the 17:00 reminder depend on
// the local hour, so a run that does not want them must not get them by the
// time of day it happens to run at.
//
// It must be a zone name from the time-zone database: the web process reads
// `TZ` through ICU, which ignores a POSIX rule such as `<+08>-8` and falls
// back to the system zone, so the page would keep UTC while the host moved.
// And only zones whose offset has not changed for years: the system's ICU
// and Node's carry time-zone data of different ages, and a zone that moved
// since (Antarctica/Casey did) puts the page hours away from this choice.

/** Local hour and minute of `at` in `zone`. */
function localClock(zone: string, at: Date): { hour: number; minute: number } {
  const parts = new Intl.DateTimeFormat('en-GB', { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).formatToParts(at);
  const part = (type: string) => Number(parts.find((p) => p.type === type)?.value);
  return { hour: part('hour'), minute: part('minute') };
}

// Whole hours (the Etc/GMT signs are inverted: Etc/GMT-8 is eight hours ahead of UTC) and the steady
// zones a half or three quarters of an hour off.
const STEADY_ZONES = [
  ...Array.from({ length: 27 }, (_, i) => i - 14).map((hours) => (hours === 0 ? 'Etc/GMT' : `Etc/GMT${hours > 0 ? '+' : ''}${hours}`)),
  'Asia/Kolkata',
  'Asia/Kathmandu',
  'Asia/Kabul',
  'Asia/Yangon',
  'Australia/Darwin',
  'Australia/Eucla',
  'Pacific/Marquesas',
];

/**
 * The zone where `at` is `hour`:xx with the fewest minutes past the hour, so a
 * run has the most time before the next; ties go to the first name in sorted
 * order, so one instant always gives one zone.
 */
export function zoneAtHour(hour: number, at: Date = new Date(), zones: readonly string[] = STEADY_ZONES): string {
  let best: { zone: string; minute: number } | undefined;
  for (const zone of [...zones].sort()) {
    const local = localClock(zone, at);
    if (local.hour === hour && (!best || local.minute < best.minute)) best = { zone, minute: local.minute };
  }
  if (!best) throw new Error(`no time zone has ${String(hour).padStart(2, '0')}:xx at ${at.toISOString()}`);
  return best.zone;
}

/** 08:xx: the greeting due, the check-in offer and the 09:30 briefing not yet. */
export const morningTimeZone = (at: Date = new Date()): string => zoneAtHour(8, at);

/** 13:xx: nothing the program does by the clock is due for hours. */
export const afternoonTimeZone = (at: Date = new Date()): string => zoneAtHour(13, at);

/** The local time of `at` in `zone`, as HH:MM. */
export function clockIn(zone: string, at: Date = new Date()): string {
  const { hour, minute } = localClock(zone, at);
  return `${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}`;
}
