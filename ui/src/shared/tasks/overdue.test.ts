// Berlin moves its clocks forward on 2026-03-29, so one calendar day across
// that night is 23 hours.
process.env.TZ = 'Europe/Berlin';

import { describe, expect, it } from 'vitest';
import { countOverdue, isOverdue } from './overdue';

const START = '2026-03-10T09:00:00+01:00';
const at = (iso: string) => new Date(iso);

describe('overdue', () => {
  it.each([
    ['0.5 days, at its start', { estimatedDays: 0.5 }, START, false],
    ['0.5 days, a moment after its start', { estimatedDays: 0.5 }, '2026-03-10T09:00:00.001+01:00', true],
    ['1.5 days, 23 h after its start', { estimatedDays: 1.5 }, '2026-03-11T08:00:00+01:00', false],
    ['1.5 days, one day and a moment after its start', { estimatedDays: 1.5 }, '2026-03-11T09:00:01+01:00', true],
    ['no start', { startedAt: null }, '2027-01-01T00:00:00Z', false],
    ['an empty start', { startedAt: '' }, '2027-01-01T00:00:00Z', false],
    ['a start that cannot be read', { startedAt: 'yesterday' }, '2027-01-01T00:00:00Z', false],
    ['a zero estimate', { estimatedDays: 0 }, '2027-01-01T00:00:00Z', false],
    ['no estimate', { estimatedDays: null }, '2027-01-01T00:00:00Z', false],
    ['done', { status: 'DONE' }, '2027-01-01T00:00:00Z', false],
    ['an unknown status (open)', { status: 'ARCHIVED' }, '2027-01-01T00:00:00Z', true],
  ])('a task of %s', (_case, fields, now, overdue) => {
    const task = { status: 'DOING', startedAt: START, estimatedDays: 1, ...fields };
    expect(isOverdue(task, at(now))).toBe(overdue);
  });

  it('moves by calendar days across a daylight-saving change, not by 24 hours', () => {
    const task = { status: 'DOING', startedAt: '2026-03-28T12:00:00+01:00', estimatedDays: 1 };
    // The end is 2026-03-29 12:00 summer time (10:00 UTC); 24 hours would end at 11:00 UTC.
    expect(isOverdue(task, at('2026-03-29T09:59:59Z'))).toBe(false);
    expect(isOverdue(task, at('2026-03-29T10:30:00Z'))).toBe(true);
  });

  it('counts the overdue tasks of a list', () => {
    const open = { status: 'TODO', startedAt: START, estimatedDays: 2 };
    expect(countOverdue([open, { ...open, status: 'DONE' }, open, { ...open, estimatedDays: 30 }], at('2026-03-20T00:00:00Z'))).toBe(2);
  });
});
