import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { formatUntil, nextMorning, parseClock, parseInstant, quietStatus, type QuietSettings } from './quiet-time';

// Local times below are Los Angeles wall-clock times; the spring-forward day
// (2027-03-14, 02:00 → 03:00) is the one case that depends on it.
const previousTz = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'America/Los_Angeles';
});
afterAll(() => {
  process.env.TZ = previousTz;
});

const local = (text: string) => new Date(text).getTime(); // "YYYY-MM-DDTHH:MM" without zone is local time
const hours = (start: string, end: string, extra: Partial<QuietSettings> = {}): QuietSettings => ({
  hoursOn: true,
  start: parseClock(start)!,
  end: parseClock(end)!,
  dndUntil: null,
  skipUntil: null,
  ...extra,
});

describe('quiet status', () => {
  it.each([
    ['12:00', '13:30', '2027-06-01T11:59', null],
    ['12:00', '13:30', '2027-06-01T12:00', '2027-06-01T13:30'],
    ['12:00', '13:30', '2027-06-01T13:29', '2027-06-01T13:30'],
    ['12:00', '13:30', '2027-06-01T13:30', null],
    ['22:00', '08:00', '2027-06-01T21:59', null],
    ['22:00', '08:00', '2027-06-01T22:00', '2027-06-02T08:00'],
    ['22:00', '08:00', '2027-06-02T07:59', '2027-06-02T08:00'],
    ['22:00', '08:00', '2027-06-02T08:00', null],
    ['12:00', '12:00', '2027-06-01T12:00', null],
    // the clocks jump from 02:00 to 03:00: the span ends when they pass 02:30
    ['22:00', '02:30', '2027-03-13T23:00', '2027-03-14T03:00'],
  ])('hours %s–%s at %s: quiet until %s', (start, end, now, until) => {
    expect(quietStatus(hours(start, end), local(now))).toEqual({ quiet: until !== null, until: until && local(until) });
  });

  it('is never quiet with the hours off and nothing chosen', () => {
    expect(quietStatus(hours('00:00', '23:59', { hoursOn: false }), local('2027-06-01T12:00')).quiet).toBe(false);
  });

  it.each([
    ['dnd ending inside the hours', '2027-06-01T11:45', '2027-06-01T12:30', '2027-06-01T13:30'],
    ['dnd ending as the hours begin', '2027-06-01T11:00', '2027-06-01T12:00', '2027-06-01T13:30'],
    ['dnd outlasting the hours', '2027-06-01T12:10', '2027-06-01T14:00', '2027-06-01T14:00'],
    ['dnd alone', '2027-06-01T09:00', '2027-06-01T10:00', '2027-06-01T10:00'],
  ])('joins touching spans: %s', (_, now, dndUntil, until) => {
    const status = quietStatus(hours('12:00', '13:30', { dndUntil: local(dndUntil) }), local(now));
    expect(status).toEqual({ quiet: true, until: local(until) });
  });

  it('a skip that has not passed lifts the hours, and only them', () => {
    const skipUntil = local('2027-06-01T13:30');
    expect(quietStatus(hours('12:00', '13:30', { skipUntil }), local('2027-06-01T12:30')).quiet).toBe(false);
    expect(quietStatus(hours('12:00', '13:30', { skipUntil }), local('2027-06-02T12:30')).quiet).toBe(true);
    const dndUntil = local('2027-06-01T13:00');
    expect(quietStatus(hours('12:00', '13:30', { skipUntil, dndUntil }), local('2027-06-01T12:30')).until).toBe(dndUntil);
  });
});

describe('reading and showing times', () => {
  it.each([
    ['12:00', 720],
    ['00:00', 0],
    ['23:30', 1410],
    ['25:00', null],
    ['12:60', null],
    ['abc', null],
    ['9:00', null],
    ['', null],
  ])('clock %j reads as %j', (text, minutes) => expect(parseClock(text)).toBe(minutes));

  const now = local('2027-06-01T12:00');
  it.each([
    [String(now + 1000), now + 1000],
    [String(now + 36 * 3600 * 1000), now + 36 * 3600 * 1000],
    [String(now + 36 * 3600 * 1000 + 1), null],
    ['-5', null],
    ['soon', null],
    ['1.5', null],
    [null, null],
  ])('stored instant %j reads as %j', (text, at) => expect(parseInstant(text, now)).toBe(at));

  it.each([
    ['2027-06-01T07:59', '2027-06-01T08:00'],
    ['2027-06-01T08:00', '2027-06-02T08:00'],
    ['2027-06-01T23:30', '2027-06-02T08:00'],
  ])('the next morning from %s is %s', (from, morning) => expect(nextMorning(local(from))).toBe(local(morning)));

  it.each([
    ['2027-06-01T13:30', '13:30'],
    ['2027-06-02T08:00', '明天 08:00'],
  ])('an end at %s shows as %s', (until, text) => expect(formatUntil(local(until), local('2027-06-01T12:00'))).toBe(text));
});
