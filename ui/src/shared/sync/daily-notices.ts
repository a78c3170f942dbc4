// The morning greeting and the evening reminder. The hour windows are local
// time; the once-a-day marks are kept under the UTC date.
import type { Task } from '../api/records';
import { utcDate } from '../storage/settings';
import { isHighPriority } from '../tasks/vocabulary';

export interface DailyMarkStore {
  read(): string | null;
  write(date: string): void;
}

export type Say = (text: string) => void;

/** Greets between 08:00 and 09:59 local time, once per UTC date. */
export function greetMorning(tasks: readonly Task[], now: Date, mark: DailyMarkStore, say: Say): void {
  const hour = now.getHours();
  if (hour !== 8 && hour !== 9) return;
  const today = utcDate(now);
  if (mark.read() === today) return;
  mark.write(today);
  const open = tasks.filter((task) => task.status !== 'DONE');
  const urgent = open.filter((task) => isHighPriority(task.priority)).length;
  say(`早上好！今天有 ${open.length} 个任务，` + (urgent > 0 ? `其中 ${urgent} 个高优先级(P0/P1)` : '没有高优先级任务'));
}

/** Reminds between 17:00 and 17:29 local time, once per UTC date. */
export function remindEvening(tasks: readonly Task[], now: Date, mark: DailyMarkStore, say: Say): void {
  if (now.getHours() !== 17 || now.getMinutes() >= 30) return;
  const today = utcDate(now);
  if (mark.read() === today) return;
  mark.write(today);
  const doing = tasks.filter((task) => task.status === 'DOING').length;
  say(`下班前记得更新任务状态哦~ 还有 ${doing} 个进行中的任务`);
}
