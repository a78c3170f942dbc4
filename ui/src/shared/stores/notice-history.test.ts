import { describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../storage/memory-storage';
import { createNoticeHistory, parseHistory, unreadLabel } from './notice-history';

function memoryStorage(initial: Record<string, string> = {}) {
  const storage = new MemoryStorage();
  for (const [userId, text] of Object.entries(initial)) storage.setItem(`pet-notice-history:${userId}`, text);
  const data = () => Object.fromEntries([...storage.items].map(([key, text]) => [key.replace('pet-notice-history:', ''), text]));
  return { storage, data, fill: () => void (storage.full = true) };
}

const notice = (id: string, text = `text ${id}`, type: 'info' | 'warn' | 'success' = 'info') => ({ id, text, type });

describe('notice history', () => {
  it('stores each user its own list as exact JSON, oldest first', () => {
    const { storage, data } = memoryStorage();
    let clock = 1_700_000_000_000;
    const history = createNoticeHistory(storage, () => clock++);
    history.getState().load('A');
    history.getState().record(notice('n1', '早上好', 'info'));
    history.getState().record(notice('n2', '⏰ 周报 明天截止！\n记得', 'warn'));
    history.getState().markSeen('n1');
    history.getState().load('B');
    history.getState().record(notice('n3', 'B 的', 'success'));
    expect(data()).toEqual({
      A: '[{"at":1700000000000,"type":"info","text":"早上好","seen":true},{"at":1700000000001,"type":"warn","text":"⏰ 周报 明天截止！\\n记得","seen":false}]',
      B: '[{"at":1700000000002,"type":"success","text":"B 的","seen":false}]',
    });
    history.getState().load('A');
    expect(history.getState().entries.map((entry) => entry.text)).toEqual(['早上好', '⏰ 周报 明天截止！\n记得']);
  });

  it('keeps nothing while signed out, and leaves the stored list in place', () => {
    const { storage, data } = memoryStorage({ A: '[{"at":1,"type":"info","text":"kept","seen":false}]' });
    const history = createNoticeHistory(storage);
    history.getState().load(null);
    history.getState().record(notice('n1'));
    expect(history.getState().entries).toEqual([]);
    expect(data().A).toContain('kept');
  });

  it('keeps the newest 100 and cuts texts at 2000 characters', () => {
    const { storage } = memoryStorage();
    const history = createNoticeHistory(storage);
    history.getState().load('A');
    for (let i = 1; i <= 101; i++) history.getState().record(notice(`n${i}`, i === 101 ? 'x'.repeat(2500) : `t${i}`));
    const { entries } = history.getState();
    expect(entries).toHaveLength(100);
    expect(entries[0].text).toBe('t2');
    expect(entries[99].text).toHaveLength(2000);
  });

  it('marks all read, and a notice pushed out of the list is no longer marked', () => {
    const { storage } = memoryStorage();
    const history = createNoticeHistory(storage);
    history.getState().load('A');
    for (let i = 1; i <= 101; i++) history.getState().record(notice(`n${i}`));
    history.getState().markSeen('n1');
    expect(history.getState().entries.every((entry) => !entry.seen)).toBe(true);
    history.getState().markAllSeen();
    expect(history.getState().entries.every((entry) => entry.seen)).toBe(true);
  });

  it('goes on in memory when the storage is full, logging once', () => {
    const { storage, fill } = memoryStorage();
    const log = vi.fn();
    const history = createNoticeHistory(storage, Date.now, log);
    history.getState().load('A');
    fill();
    history.getState().record(notice('n1'));
    history.getState().record(notice('n2'));
    expect(history.getState().entries).toHaveLength(2);
    expect(log).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['not JSON', '{oops', []],
    ['not an array', '{"at":1}', []],
    ['null', 'null', []],
    [
      'malformed items dropped, seen only when true',
      '[1,{"at":"x","type":"info","text":"a"},{"at":2,"type":"loud","text":"b"},{"at":3,"type":"warn","text":4},{"at":4,"type":"warn","text":"ok","seen":"yes"},{"at":5,"type":"info","text":"<b>x</b>","seen":true}]',
      [
        { at: 4, type: 'warn', text: 'ok', seen: false },
        { at: 5, type: 'info', text: '<b>x</b>', seen: true },
      ],
    ],
  ])('reads a stored list that is %s without throwing', (_, text, entries) => {
    expect(parseHistory(text)).toEqual(entries);
  });

  it.each([
    [0, '0'],
    [99, '99'],
    [100, '99+'],
  ])('labels %i unread as %s', (count, label) => expect(unreadLabel(count)).toBe(label));
});
