// What a screen reader hears when quiet time starts or ends by itself; the
// user's own switch needs no telling.
import { create } from 'zustand';
import type { QuietStatus } from './quiet-time';

const clock = (at: number) => {
  const time = new Date(at);
  return `${String(time.getHours()).padStart(2, '0')}:${String(time.getMinutes()).padStart(2, '0')}`;
};

export function quietAnnouncement(status: QuietStatus): string {
  if (!status.quiet) return '安静时段结束';
  return status.until === null ? '安静时段开始' : `安静时段开始，${clock(status.until)} 结束`;
}

/** The last announcement, for the page's polite live region. */
export const useQuietAnnouncement = create<{ text: string }>()(() => ({ text: '' }));
