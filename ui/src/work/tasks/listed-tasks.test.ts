import { describe, expect, it } from 'vitest';
import { countUnestimated, listTasks, selectListedTasks, toEstimateTasks } from './listed-tasks';
import { ME, task } from './test-tasks';

const ids = (tasks: { id: string }[]) => tasks.map((each) => each.id);

describe('listed tasks', () => {
  it.each([
    ['by rank: DOING, REVIEW, BLOCKED, TODO', ['TODO', 'BLOCKED', 'REVIEW', 'DOING'], ['3', '2', '1', '0']],
    ['unknown statuses after, in store order', ['PAUSED', 'TODO', 'ARCHIVED', 'DOING'], ['3', '1', '0', '2']],
    ['equal ranks keep store order', ['TODO', 'DOING', 'TODO', 'DOING', 'TODO'], ['1', '3', '0', '2', '4']],
    ['DONE left out', ['DONE', 'TODO', 'DONE'], ['1']],
  ])('%s', (_name, statuses, expected) => {
    const tasks = statuses.map((status, index) => task(String(index), { status }));
    expect(ids(listTasks(tasks, ME))).toEqual(expected);
  });

  it('leaves out tasks of other assignees or none', () => {
    const tasks = [task('a', { assigneeId: 'other' }), task('b'), task('c', { assigneeId: null }), task('d', { assigneeId: undefined })];
    expect(ids(listTasks(tasks, ME))).toEqual(['b']);
  });

  it('gives the same array until the store array or the user changes', () => {
    const tasks = [task('a'), task('b', { status: 'DOING' })];
    const first = selectListedTasks(tasks, ME);
    expect(selectListedTasks(tasks, ME)).toBe(first);
    expect(selectListedTasks([...tasks], ME)).not.toBe(first);
    expect(selectListedTasks(tasks, 'someone')).toEqual([]);
    expect(tasks.map((each) => each.id)).toEqual(['a', 'b']);
  });
});

describe('estimates wanted', () => {
  const tasks = [
    task('absent'),
    task('null', { estimatedDays: null }),
    task('zero', { estimatedDays: 0 }),
    task('set', { estimatedDays: 2 }),
    task('pending', { estimatedDays: null, estimatePending: 1.5 }),
    task('pending-null', { estimatePending: null }),
    task('done', { status: 'DONE' }),
    task('theirs', { assigneeId: 'other' }),
  ];

  it('the alert counts only an absent or null estimate', () => {
    expect(countUnestimated(listTasks(tasks, ME))).toBe(4);
    expect(countUnestimated([task('z', { estimatedDays: 0 })])).toBe(0);
  });

  it('the to-estimate tasks are open, without estimate (0 included) and without proposal, in store order', () => {
    expect(ids(toEstimateTasks(tasks))).toEqual(['absent', 'null', 'zero', 'pending-null', 'theirs']);
  });
});
