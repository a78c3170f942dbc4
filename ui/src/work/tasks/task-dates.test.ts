import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { estimateText, metaEstimate } from './estimate-text';
import { isPastDue, shortDate, startText } from './task-dates';

// 10:00 on 8 May in Shanghai, 19:00 on 7 May in Los Angeles.
const NOW = new Date('2026-05-08T02:00:00Z');

describe.each([
  {
    zone: 'Asia/Shanghai',
    starts: { today: '5月8日 (今天)', yesterday: '5月7日 (昨天)', fiveDays: '5月3日 (5天前)', future: '5月9日 (今天)' },
    dues: { soonTimed: '5月8日', pastTimed: '5月8日' },
  },
  {
    zone: 'America/Los_Angeles',
    starts: { today: '5月7日 (今天)', yesterday: '5月6日 (昨天)', fiveDays: '5月2日 (5天前)', future: '5月8日 (今天)' },
    dues: { soonTimed: '5月7日', pastTimed: '5月7日' },
  },
])('card dates in $zone', ({ zone, starts, dues }) => {
  const saved = process.env.TZ;
  beforeAll(() => void (process.env.TZ = zone));
  afterAll(() => void (process.env.TZ = saved));

  it.each([
    ['today', '2026-05-08T00:00:00Z', starts.today],
    ['yesterday', '2026-05-07T00:00:00Z', starts.yesterday],
    ['five days ago', '2026-05-03T01:00:00Z', starts.fiveDays],
    ['a start ahead of the clock', '2026-05-09T00:00:00Z', starts.future],
    ['no start', null, '未开始'],
    ['an empty start', '', '未开始'],
    ['an unreadable start', 'soon', 'soon'],
  ])('start: %s', (_name, startedAt, expected) => {
    expect(startText(startedAt, NOW)).toBe(expected);
  });

  it.each([
    ['a date-only due today, past since midnight UTC', '2026-05-08', '5月8日', true],
    ['a date-only due tomorrow shows its own day', '2026-05-09', '5月9日', false],
    ['a timed due later today', '2026-05-08T05:00:00Z', dues.soonTimed, false],
    ['a timed due passed', '2026-05-07T20:00:00Z', dues.pastTimed, true],
    ['an unreadable due', 'next week', 'next week', false],
  ])('due: %s', (_name, dueDate, expected, past) => {
    expect([shortDate(dueDate), isPastDue(dueDate, NOW)]).toEqual([expected, past]);
  });
});

describe('estimate words', () => {
  it.each([
    [{ estimatedDays: 2.5, estimatePending: 3 }, '2.5天', '2.5 天'],
    [{ estimatedDays: 0 }, '0天', '0 天'],
    [{ estimatedDays: null, estimatePending: 1.5 }, null, '⏳ 待审 1.5 天'],
    [{}, null, '未预估'],
    [{ estimatedDays: null, estimatePending: null }, null, '未预估'],
  ])('%j', (fields, meta, detail) => {
    expect([metaEstimate(fields), estimateText(fields)]).toEqual([meta, detail]);
  });
});
