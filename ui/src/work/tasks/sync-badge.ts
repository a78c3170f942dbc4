// What the my-tasks header says about a list that may not be current: while
// the first poll is out on a cached list, and after a failed poll. A fresh
// list says nothing.
import type { SyncState } from '../../shared/stores/sync-status-store';

export const STALE_TOOLTIP = '连不上服务器或登录已失效，显示的是上次同步到的任务';

export interface SyncBadge {
  text: string;
  stale: boolean;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** "14:05" today, else "5月3日 14:05", in local time. */
export function dataTimeText(at: number, now: Date): string {
  const time = new Date(at);
  const clock = `${pad(time.getHours())}:${pad(time.getMinutes())}`;
  const sameDay =
    time.getFullYear() === now.getFullYear() && time.getMonth() === now.getMonth() && time.getDate() === now.getDate();
  return sameDay ? clock : `${time.getMonth() + 1}月${time.getDate()}日 ${clock}`;
}

export function syncBadge(state: SyncState, lastSuccessAt: number | null, now: Date): SyncBadge | null {
  const asOf = lastSuccessAt === null ? null : `数据截至 ${dataTimeText(lastSuccessAt, now)}`;
  if (state === 'syncing') return { text: asOf === null ? '同步中…' : `同步中… · ${asOf}`, stale: false };
  if (state === 'stale') return { text: `⚠ 未能同步 · ${asOf ?? '离线数据'}`, stale: true };
  return null;
}
