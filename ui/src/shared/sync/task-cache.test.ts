import { describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../storage/memory-storage';
import { createTaskCache, MAX_CACHE_CHARS } from './task-cache';
import { task } from './test-tasks';

const NOW = Date.parse('2026-06-01T14:00:00+08:00');

function fixture() {
  const storage = new MemoryStorage();
  const writes: string[] = [];
  const setItem = storage.setItem;
  storage.setItem = (key, value) => (writes.push(key), setItem(key, value));
  const log = vi.fn();
  return { storage, writes, log, cache: createTaskCache(storage, log) };
}

describe('task cache', () => {
  it('writes the open tasks as received, the list only when its text changes and the time after every poll', () => {
    const { storage, writes, cache } = fixture();
    const tasks = [task('a', { estimatedDays: 2 }), task('d', { status: 'DONE' })];
    for (let i = 0; i < 10; i++) cache.save('u1', tasks, NOW + i);
    expect(writes.filter((key) => key === 'pet-task-cache:u1')).toHaveLength(1);
    expect(writes.filter((key) => key === 'pet-task-cache-at:u1')).toHaveLength(10);
    expect(storage.getItem('pet-task-cache:u1')).toBe(
      '{"userId":"u1","tasks":[{"id":"a","title":"T-a","status":"TODO","taskType":"DESIGN","priority":"P2","assigneeId":"u1","estimatedDays":2}]}',
    );
    expect(storage.getItem('pet-task-cache-at:u1')).toBe(String(NOW + 9));
    cache.save('u1', [task('a', { status: 'DOING' })], NOW + 10);
    expect(writes.filter((key) => key === 'pet-task-cache:u1')).toHaveLength(2);
  });

  it.each([
    ['a list over the limit', (s: MemoryStorage) => s, [task('a', { description: 'x'.repeat(MAX_CACHE_CHARS) })]],
    ['a refused write', (s: MemoryStorage) => ((s.full = true), s), [task('b')]],
  ])('leaves no cache after %s, logged once, other keys untouched', (_case, prepare, tasks) => {
    const { storage, log, cache } = fixture();
    cache.save('u1', [task('a')], NOW);
    storage.setItem('pet-chat-convos:u1', '[]');
    prepare(storage);
    cache.save('u1', tasks, NOW + 1);
    cache.save('u1', tasks, NOW + 2);
    expect([...storage.items.keys()]).toEqual(['pet-chat-convos:u1']);
    expect(log).toHaveBeenCalledTimes(1);
  });

  it('caches a list of exactly the limit', () => {
    const { storage, cache } = fixture();
    const empty = JSON.stringify({ userId: 'u1', tasks: [task('a', { description: '' })] }).length;
    cache.save('u1', [task('a', { description: 'x'.repeat(MAX_CACHE_CHARS - empty) })], NOW);
    expect(storage.getItem('pet-task-cache:u1')).toHaveLength(MAX_CACHE_CHARS);
  });

  it.each<[string, string | null, string | null, string[] | null, number | null]>([
    ['a valid record', '{"userId":"u1","tasks":[{"id":"a","assigneeId":"u1","status":"TODO"}]}', String(NOW - 5), ['a'], NOW - 5],
    ['no record', null, String(NOW), null, null],
    ['another user’s record under this key', '{"userId":"u2","tasks":[]}', String(NOW), null, null],
    ['a user id of another type', '{"userId":1,"tasks":[]}', null, null, null],
    ['text that is not JSON', '{"userId":"u1",', null, null, null],
    ['tasks that are not a list', '{"userId":"u1","tasks":{"id":"a"}}', null, null, null],
    [
      'records without a string id, of another assignee, DONE or not objects',
      '{"userId":"u1","tasks":[{"id":7,"assigneeId":"u1"},{"id":"x","assigneeId":"u2"},{"id":"d","assigneeId":"u1","status":"DONE"},null,"a",{"id":"k","assigneeId":"u1","status":"WAT"}]}',
      String(NOW),
      ['k'],
      NOW,
    ],
    ['a time that is not a number', '{"userId":"u1","tasks":[]}', 'abc', [], null],
    ['a negative time', '{"userId":"u1","tasks":[]}', '-5', [], null],
    ['a time in the future', '{"userId":"u1","tasks":[]}', String(NOW + 1), [], null],
  ])('loads %s', (_case, record, time, ids, polledAt) => {
    const { storage, cache } = fixture();
    if (record !== null) storage.items.set('pet-task-cache:u1', record);
    if (time !== null) storage.items.set('pet-task-cache-at:u1', time);
    const loaded = cache.load('u1', NOW);
    expect(loaded && { ids: loaded.tasks.map((t) => t.id), polledAt: loaded.polledAt }).toEqual(
      ids === null ? null : { ids, polledAt },
    );
  });

  it('keeps each user’s list to that user, and forgets both keys of one', () => {
    const { storage, cache } = fixture();
    cache.save('u1', [task('a')], NOW);
    expect(cache.load('u2', NOW)).toBeNull();
    cache.save('u2', [task('b', { assigneeId: 'u2' })], NOW);
    cache.forget('u1');
    expect([...storage.items.keys()].sort()).toEqual(['pet-task-cache-at:u2', 'pet-task-cache:u2']);
  });
});
