// A time zone in which it is now early morning, for runs that need the
// morning's behaviour (the greeting due, the check-in and the 09:30 briefing
// not yet) whatever the hour of the machine running them.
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

/**
 * The zone where `at` is 08:xx with the fewest minutes past eight, so a run
 * has the most time before nine; ties go to the first name in sorted order,
 * so one instant always gives one zone.
 */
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

export function morningTimeZone(at: Date = new Date(), zones: readonly string[] = STEADY_ZONES): string {
  let best: { zone: string; minute: number } | undefined;
  for (const zone of [...zones].sort()) {
    const { hour, minute } = localClock(zone, at);
    if (hour === 8 && (!best || minute < best.minute)) best = { zone, minute };
  }
  if (!best) throw new Error(`no time zone has 08:xx at ${at.toISOString()}`);
  return best.zone;
}

/** The local time of `at` in `zone`, as HH:MM. */
export function clockIn(zone: string, at: Date = new Date()): string {
  const { hour, minute } = localClock(zone, at);
  return `${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}`;
}
