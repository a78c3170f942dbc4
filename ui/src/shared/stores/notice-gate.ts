// How loudly a notice may speak right now. The gate stands between the
// duplicate rule and the queue: `held` while another program fills the pet's
// screen, `quiet` while the user asked not to be disturbed, else `open`.
// Held notices wait for the gate to open and then leave together, with one
// tone, so that coming back to the desk does not play a tune of ten tones.
import type { NoticeType } from './notice-queue';

export type GateState = 'open' | 'quiet' | 'held';

/**
 * `urgent`: what needs the user now (a new assignment, a deadline, the answer
 * to their own press); `chatter`: lines that mean nothing later (click lines),
 * kept out of the history so they do not crowd real notices out.
 */
export type NoticeKind = 'urgent' | 'normal' | 'chatter';

/** What happens to a pushed notice: queued with or without its tone, held back, or dropped. */
export type Admission = 'sound' | 'silent' | 'hold' | 'drop';

export const MAX_HELD = 10;
/** Released notices beyond this many are told as one summary. */
export const MAX_RELEASED_ONE_BY_ONE = 3;

export const gateState = (held: boolean, quiet: boolean): GateState => (held ? 'held' : quiet ? 'quiet' : 'open');

export function admission(kind: NoticeKind, state: GateState): Admission {
  if (state === 'open') return 'sound';
  if (state === 'held') return kind === 'chatter' ? 'drop' : 'hold';
  return kind === 'normal' ? 'hold' : 'silent';
}

/** Whether the history keeps a notice of this kind. */
export const isKept = (kind: NoticeKind): boolean => kind !== 'chatter';

const TONE_RANK: Record<NoticeType, number> = { info: 0, success: 1, warn: 2 };

/** The one tone for a released group: warn if any is a warning, else success if any, else info. */
export function releaseTone(types: Iterable<NoticeType>): NoticeType {
  let tone: NoticeType = 'info';
  for (const type of types) if (TONE_RANK[type] > TONE_RANK[tone]) tone = type;
  return tone;
}

export const releaseSummaryText = (count: number): string =>
  `刚才收到 ${count} 条消息，右键 vu 打开「消息记录」查看`;
