import { describe, expect, it } from 'vitest';
import { checkConversation, SettingHistory, type ShownMessage } from '../crash-loop/saved-changes';

// A kill at 10 000 ms: changes shown by 9 000 ms count as saved.
const KILL = 10_000;

describe('what a kill may lose', () => {
  it.each([
    { found: 'b', expected: { saved: 1, found: 1, unsavedLost: 1, problems: 0 } },
    { found: 'c', expected: { saved: 1, found: 1, unsavedLost: 0, problems: 0 } },
    { found: 'a', expected: { saved: 1, found: 0, unsavedLost: 0, problems: 1 } },
    { found: null, expected: { saved: 1, found: 0, unsavedLost: 0, problems: 1 } },
  ])('a setting written a, then b (saved), then c (not yet) and found as $found', ({ found, expected }) => {
    const history = new SettingHistory();
    history.found('pet-theme', 'a');
    history.wrote('pet-theme', 'b', 8_000);
    history.wrote('pet-theme', 'c', 9_500);
    const tally = history.check(() => found, KILL);
    expect({ ...tally, problems: tally.problems.length }).toEqual(expected);
  });

  it('a setting never written since its last reading is not counted', () => {
    const history = new SettingHistory();
    history.found('pet-size', 'small');
    expect(history.check(() => 'small', KILL)).toEqual({ saved: 0, found: 0, unsavedLost: 0, problems: [] });
  });

  const shown: ShownMessage[] = [
    { role: 'user', content: 'm 1-1 你好', shownAt: 5_000 },
    { role: 'bot', content: 'hello', shownAt: 5_100 },
    { role: 'user', content: 'm 1-2 任务概况', shownAt: 9_800 },
  ];
  const user = (content: string) => ({ role: 'user', content });

  it.each([
    { name: 'the saved pair, the last absent', stored: [user('m 1-1 你好'), { role: 'bot', content: 'hello' }], problems: [], unsavedLost: 1 },
    { name: 'all three', stored: [user('m 1-1 你好'), { role: 'bot', content: 'hello' }, user('m 1-2 任务概况')], problems: [], unsavedLost: 0 },
    { name: 'the saved reply lost', stored: [user('m 1-1 你好')], problems: ['the reply to "m 1-1 你好" is "missing"'], unsavedLost: 1 },
    {
      name: 'a saved message twice',
      stored: [user('m 1-1 你好'), { role: 'bot', content: 'hello' }, user('m 1-1 你好')],
      problems: ['"m 1-1 你好" stored 2 times'],
      unsavedLost: 1,
    },
    {
      name: 'a torn later message',
      stored: [user('m 1-1 你好'), { role: 'bot', content: 'hello' }, user('m 1-2 任')],
      problems: ['a torn message: "m 1-2 任"'],
      unsavedLost: 1,
    },
  ])('a conversation stored with $name', ({ stored, problems, unsavedLost }) => {
    const tally = checkConversation(stored, shown, KILL, 'm 1-');
    expect(tally.problems).toEqual(problems);
    expect(tally.saved).toBe(2);
    expect(tally.unsavedLost).toBe(unsavedLost);
  });
});
