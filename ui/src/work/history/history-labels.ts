// How an entry of the notice history is labelled in the panel.
import type { NoticeType } from '../../shared/stores/notice-queue';

export const TYPE_LABELS: Record<NoticeType, string> = { info: '提示', warn: '提醒', success: '成功' };

const clock = (date: Date) => `${String(date.getHours()).padStart(2, '0')}:${String(date.getMinutes()).padStart(2, '0')}`;
const dayNumber = (date: Date) => Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / 86_400_000;

/** "今天 14:05", "昨天 09:30", else "5月3日 14:05", by the local calendar. */
export function timeLabel(at: number, now: number): string {
  const [when, today] = [new Date(at), new Date(now)];
  const days = dayNumber(today) - dayNumber(when);
  if (days === 0) return `今天 ${clock(when)}`;
  if (days === 1) return `昨天 ${clock(when)}`;
  return `${when.getMonth() + 1}月${when.getDate()}日 ${clock(when)}`;
}
