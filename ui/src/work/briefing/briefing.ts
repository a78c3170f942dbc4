// The day's briefing as the panel shows it, read from the server's answer
// without trusting its shape: lists that are not lists and items without
// text count as absent.
export interface BriefingItem {
  icon?: string;
  text: string;
  dueDate?: string;
}

export interface BriefingSection {
  key: string;
  icon: string;
  title: string;
  accent: string;
  /** The accent's variant for the section's title, readable on the current palette. */
  accentText: string;
  items: BriefingItem[];
}

export interface Briefing {
  date: string | null;
  oneLiner: string;
  sections: BriefingSection[];
  hasContent: boolean;
}

export const SECTIONS = [
  { key: 'companyPulse', icon: '📊', title: '公司全盘', accent: '#3b82f6', accentText: 'var(--status-doing-text)' },
  { key: 'teamFocus', icon: '🧩', title: '我的部门', accent: '#8b5cf6', accentText: 'var(--status-review-text)' },
  { key: 'projectMomentum', icon: '🚀', title: '我的项目', accent: '#f59e0b', accentText: 'var(--section-amber-text)' },
  { key: 'mySpotlight', icon: '🎯', title: '我自己', accent: '#10b981', accentText: 'var(--status-done-text)' },
  { key: 'funBeat', icon: '✨', title: '趣味花絮', accent: '#ec4899', accentText: 'var(--section-pink-text)' },
] as const;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function readItem(value: unknown): BriefingItem | null {
  if (!isObject(value) || typeof value.text !== 'string' || value.text === '') return null;
  return {
    text: value.text,
    ...(typeof value.icon === 'string' && value.icon !== '' ? { icon: value.icon } : {}),
    ...(typeof value.dueDate === 'string' && value.dueDate !== '' ? { dueDate: value.dueDate } : {}),
  };
}

export function readBriefing(answer: unknown): Briefing {
  const date = isObject(answer) && typeof answer.date === 'string' ? answer.date : null;
  const payload = isObject(answer) && isObject(answer.payload) ? answer.payload : null;
  const oneLiner = payload && typeof payload.oneLiner === 'string' ? payload.oneLiner : '';
  const sections = SECTIONS.map((section) => {
    const list = payload?.[section.key];
    return { ...section, items: Array.isArray(list) ? list.map(readItem).filter((item) => item !== null) : [] };
  });
  const hasContent = payload !== null && (oneLiner !== '' || sections.some((section) => section.items.length > 0));
  return { date, oneLiner, sections, hasContent };
}

/** Today's date in local time as YYYY-MM-DD. */
export function localDate(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
