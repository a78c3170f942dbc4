import { describe, expect, it } from 'vitest';
import { createDndActions } from './dnd-actions';
import type { QuietSettings } from './quiet-time';

// Runs in the machine's zone: every time here is built and read locally.
const local = (text: string) => new Date(text).getTime();

function setup(now: string, settings: Partial<QuietSettings> = {}) {
  const stored: QuietSettings = { hoursOn: false, start: 720, end: 810, dndUntil: null, skipUntil: null, ...settings };
  const said: string[] = [];
  const actions = createDndActions({
    now: () => local(now),
    read: () => ({ ...stored }),
    writeDndUntil: (at) => void (stored.dndUntil = at),
    writeQuietSkip: (at) => void (stored.skipUntil = at),
    say: (text) => said.push(text),
  });
  return { actions, stored, said };
}

describe('do-not-disturb choices', () => {
  it.each([
    ['dnd-1h', '2027-06-01T09:10', '2027-06-01T10:10', '🔕 免打扰到 10:10，紧急消息照常显示'],
    ['dnd-1h', '2027-06-01T23:30', '2027-06-02T00:30', '🔕 免打扰到 明天 00:30，紧急消息照常显示'],
    ['dnd-tomorrow', '2027-06-01T23:30', '2027-06-02T08:00', '🔕 免打扰到 明天 08:00，紧急消息照常显示'],
    ['dnd-tomorrow', '2027-06-01T07:59', '2027-06-01T08:00', '🔕 免打扰到 08:00，紧急消息照常显示'],
  ] as const)('%s at %s keeps quiet until %s and says so', (choice, now, until, text) => {
    const { actions, stored, said } = setup(now);
    actions[choice]();
    expect(stored.dndUntil).toBe(local(until));
    expect(said).toEqual([text]);
  });

  it('names the end of the joined span when an hour runs into the quiet hours', () => {
    const { actions, said } = setup('2027-06-01T11:30', { hoursOn: true });
    actions['dnd-1h']();
    expect(said).toEqual(['🔕 免打扰到 13:30，紧急消息照常显示']);
  });

  it.each([
    ['inside the quiet hours', '2027-06-01T12:15', local('2027-06-01T13:30')],
    ['outside them', '2027-06-01T14:00', null],
  ])('resuming %s removes the chosen end and skips the rest of the hours', (_, now, skip) => {
    const { actions, stored, said } = setup(now, { hoursOn: true, dndUntil: local('2027-06-01T18:00') });
    actions['dnd-off']();
    expect(stored).toMatchObject({ dndUntil: null, skipUntil: skip });
    expect(said).toEqual(['🔔 提醒已恢复']);
  });
});
