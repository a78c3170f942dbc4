// The dates of a task card: short dates in zh-CN ("5月3日"), the relative day
// of a start, and whether a due date has passed. A text the server sent that
// cannot be read as a date is shown as it stands.

const DAY_MS = 86_400_000;

/** `YYYY-MM-DD` with no time: a calendar day, not an instant. */
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;


/** The instant of a time stamp; a date without a time is midnight UTC. */
function readInstant(text: string): Date | null {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * "5月3日". A date without a time shows its own calendar day: read as
 * midnight UTC and formatted in local time it would fall a day early west of UTC.
 */
export function shortDate(text: string): string {
  const date = readInstant(text);
  if (date === null) return text;
  // Formatted at each call, so the zone is the one in force now.
  return date.toLocaleDateString('zh-CN', { month: 'short', day: 'numeric', timeZone: DATE_ONLY.test(text) ? 'UTC' : undefined });
}

/** Whole days since `then`, rounded down: "今天", "昨天", "<n>天前". A start ahead of the clock reads "今天". */
export function relativeDay(then: Date, now: Date): string {
  const days = Math.max(0, Math.floor((now.getTime() - then.getTime()) / DAY_MS));
  if (days === 0) return '今天';
  if (days === 1) return '昨天';
  return `${days}天前`;
}

/** The "开始" value: "5月3日 (昨天)", the server's text when unreadable, or "未开始". */
export function startText(startedAt: string | null | undefined, now: Date): string {
  if (startedAt === undefined || startedAt === null || startedAt === '') return '未开始';
  const start = readInstant(startedAt);
  return start === null ? startedAt : `${shortDate(startedAt)} (${relativeDay(start, now)})`;
}

/** Whether the due time lies before now; an unreadable date is never past. */
export function isPastDue(dueDate: string, now: Date): boolean {
  const due = readInstant(dueDate);
  return due !== null && due.getTime() < now.getTime();
}
