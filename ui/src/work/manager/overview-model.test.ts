import { describe, expect, it } from 'vitest';
import type { Task, User } from '../../shared/api/records';
import {
  afterEstimateDecision,
  afterReviewDecision,
  assigneeName,
  estimateApprovals,
  progressOf,
  reviewApprovals,
  usersById,
  workloadOf,
  WEEK_MS,
} from './overview-model';

const NOW = Date.parse('2026-03-10T12:00:00.000Z');
const CUTOFF = new Date(NOW - WEEK_MS).toISOString();

let nextId = 0;
const task = (fields: Partial<Task>): Task => ({
  id: `t${++nextId}`,
  title: 'task',
  status: 'TODO',
  taskType: 'DESIGN',
  priority: 'P2',
  ...fields,
});
const times = (n: number, fields: Partial<Task>) => Array.from({ length: n }, () => task(fields));

const member = (id: string, groupKey = 'dev', showInWorkload: unknown = true): User => ({
  id,
  name: `name-${id}`,
  groupKey,
  group: { showInWorkload } as User['group'],
});

describe('progress', () => {
  it.each([
    ['no tasks', 0, 0, 0],
    ['29 done of 200 rounds half up', 29, 200, 15],
    ['1 of 3', 1, 3, 33],
    ['2 of 3', 2, 3, 67],
    ['all done', 4, 4, 100],
  ])('%s', (_name, done, total, percent) => {
    const tasks = [...times(done, { status: 'DONE' }), ...times(total - done, { status: 'DOING' })];
    expect(progressOf(tasks)).toMatchObject({ total, done, percent });
  });

  it('gives chips in TODO, DOING, BLOCKED, REVIEW, DONE order, only counts above 0, unknown statuses left out', () => {
    const tasks = [task({ status: 'DONE' }), task({ status: 'REVIEW' }), task({ status: 'TODO' }), task({ status: 'ODD' }), task({ status: 'REVIEW' })];
    expect(progressOf(tasks).chips).toEqual([
      { status: 'TODO', label: '待办', colour: '#94a3b8', textColour: 'var(--status-todo-text)', count: 1 },
      { status: 'REVIEW', label: '评审中', colour: '#8b5cf6', textColour: 'var(--status-review-text)', count: 2 },
      { status: 'DONE', label: '完成', colour: '#10b981', textColour: 'var(--status-done-text)', count: 1 },
    ]);
  });
});

describe('workload', () => {
  const users = usersById([member('a'), member('b'), member('c'), member('hidden', 'ops', false), member('odd', 'ops', 'true')]);

  it.each([
    ['2 TODO, no DOING', [...times(2, { status: 'TODO' })], 'idle'],
    ['only BLOCKED', [task({ status: 'BLOCKED' })], 'idle'],
    ['2 DOING', times(2, { status: 'DOING' }), 'normal'],
    ['3 DOING', times(3, { status: 'DOING' }), 'heavy'],
    ['4 DOING', times(4, { status: 'DOING' }), 'heavy'],
    ['5 DOING', times(5, { status: 'DOING' }), 'overloaded'],
  ])('%s is %s', (_name, tasks, level) => {
    const [row] = workloadOf(tasks.map((t) => ({ ...t, assigneeId: 'a' })), users, NOW).rows;
    expect(row.level).toBe(level);
  });

  it('counts doing, todo and open tasks, and sorts by level keeping first appearance among equals', () => {
    const tasks = [
      task({ assigneeId: 'b', status: 'DONE' }), // b appears first, through a done task
      task({ assigneeId: 'c', status: 'DOING' }),
      task({ assigneeId: 'a', status: 'DOING' }),
      task({ assigneeId: 'b', status: 'DOING' }),
      task({ assigneeId: 'a', status: 'TODO' }),
      task({ assigneeId: 'a', status: 'REVIEW' }),
      task({ assigneeId: 'hidden', status: 'TODO' }),
      task({ assigneeId: 'odd', status: 'TODO' }),
      task({ assigneeId: 'stranger', status: 'TODO' }),
      task({ assigneeId: null, status: 'TODO' }),
    ];
    const { rows, warnings } = workloadOf(tasks, users, NOW);
    expect(rows.map((r) => [r.userId, r.name, r.doing, r.todo, r.total, r.level])).toEqual([
      ['b', 'name-b', 1, 0, 1, 'normal'],
      ['c', 'name-c', 1, 0, 1, 'normal'],
      ['a', 'name-a', 1, 1, 3, 'normal'],
    ]);
    expect(warnings).toBe(0);
  });

  it('drops a member with only done tasks after counting, and counts idle and overloaded as warnings', () => {
    const tasks = [
      task({ assigneeId: 'a', status: 'DONE', completedAt: CUTOFF }),
      task({ assigneeId: 'b', status: 'TODO' }),
      ...times(5, { assigneeId: 'c', status: 'DOING' }),
    ];
    const { rows, warnings } = workloadOf(tasks, users, NOW);
    expect(rows.map((r) => [r.userId, r.level])).toEqual([
      ['c', 'overloaded'],
      ['b', 'idle'],
    ]);
    expect(warnings).toBe(2);
  });

  it('falls back to 8 characters of the id for a member without a name', () => {
    const nameless = usersById([{ ...member('abcdefghijk'), name: '' }]);
    const [row] = workloadOf([task({ assigneeId: 'abcdefghijk' })], nameless, NOW).rows;
    expect(row.name).toBe('abcdefgh');
  });

  it.each([
    ['equal to the cutoff', CUTOFF, 1],
    ['one ms after', new Date(NOW - WEEK_MS + 1).toISOString(), 1],
    ['one ms before', new Date(NOW - WEEK_MS - 1).toISOString(), 0],
    ['absent', null, 0],
    ['not a time stamp', 'soon', 0],
    ['without milliseconds', '2026-03-09T00:00:00Z', 0],
  ])('done in 7 days with completedAt %s: %i', (_name, completedAt, count) => {
    const tasks = [task({ assigneeId: 'a', status: 'TODO' }), task({ assigneeId: 'a', status: 'DONE', completedAt })];
    expect(workloadOf(tasks, users, NOW).rows[0].doneInWeek).toBe(count);
  });

  const measured = (pairs: [unknown, unknown][]) =>
    pairs.map(([estimatedDays, actualDays]) => task({ assigneeId: 'a', status: 'DONE', estimatedDays, actualDays } as Partial<Task>));

  it.each<[string, [unknown, unknown][], number | null]>([
    ['two samples: none', [[1, 1], [1, 1]], null],
    ['2 of 3 within 1.2 times', [[1, 1], [2, 2.4], [1, 2]], 67],
    ['3.6 on an estimate of 3 is accurate', [[3, 3.6], [3, 3.6], [3, 3.61]], 67],
    ['23 of 40 rounds half up', [...Array(23).fill([1, 1]), ...Array(17).fill([1, 2])], 58],
    ['zero, absent and text values are no samples', [[0, 1], [1, 0], [null, 1], ['2', 1], [1, 1], [1, 1], [1, 1]], 100],
  ])('accuracy: %s', (_name, pairs, accuracy) => {
    const tasks = [task({ assigneeId: 'a', status: 'DOING' }), ...measured(pairs)];
    expect(workloadOf(tasks, users, NOW).rows[0].accuracy).toBe(accuracy);
  });
});

describe('approvals', () => {
  const users = usersById([
    member('dev1', 'dev'),
    member('art1', 'art'),
    { id: 'lead-dev', name: 'Lead', levelKey: 'lead', groupKey: 'dev' },
  ]);
  const tasks = [
    task({ id: 'p-dev', assigneeId: 'dev1', estimatePending: 2 }),
    task({ id: 'p-art', assigneeId: 'art1', estimatePending: 1.5 }),
    task({ id: 'confirmed', assigneeId: 'dev1', estimatePending: 2, estimateConfirmed: true }),
    task({ id: 'none', assigneeId: 'dev1', estimatePending: null }),
    task({ id: 'text', assigneeId: 'dev1', estimatePending: '2' as unknown as number }),
    task({ id: 'stranger', assigneeId: 'who', estimatePending: 1 }),
    task({ id: 'review', assigneeId: 'art1', status: 'REVIEW' }),
  ];

  it.each([
    ['a boss sees every pending estimate', { id: 'boss', levelKey: 'boss' }, ['p-dev', 'p-art', 'stranger']],
    ['a lead with a group in the record', { id: 'x', levelKey: 'lead', groupKey: 'art' }, ['p-art']],
    ['a lead whose group is known only from the user list', { id: 'lead-dev', levelKey: 'lead' }, ['p-dev']],
    ['a lead without any group', { id: 'nobody', levelKey: 'lead', groupKey: null }, []],
  ])('%s', (_name, viewer, ids) => {
    expect(estimateApprovals(tasks, users, viewer).map((t) => t.id)).toEqual(ids);
  });

  it('lists every review, whatever the group', () => {
    expect(reviewApprovals(tasks).map((t) => t.id)).toEqual(['review']);
  });

  it.each([
    ['a known assignee', 'dev1', 'name-dev1'],
    ['an unknown assignee', '0123456789', '01234567'],
    ['no assignee', null, '-'],
  ])('names %s', (_name, assigneeId, name) => {
    expect(assigneeName(task({ assigneeId }), users)).toBe(name);
  });

  it.each([
    ['accept', true, { estimatedDays: 2, estimatePending: null, estimateConfirmed: true }],
    ['reject', false, { estimatedDays: 1, estimatePending: null, estimateConfirmed: false }],
  ])('%s an estimate patches only that task', (_name, accept, fields) => {
    const before = [task({ id: 'x', estimatedDays: 1, estimatePending: 2, estimateConfirmed: false }), task({ id: 'y', estimatePending: 3 })];
    const after = afterEstimateDecision(before, 'x', accept);
    expect(after[0]).toMatchObject(fields);
    expect(after[1]).toBe(before[1]);
    expect(estimateApprovals(after, users, { id: 'b', levelKey: 'boss' }).map((t) => t.id)).toEqual(['y']);
  });

  it('accept without a pending value keeps the old estimate', () => {
    const [after] = afterEstimateDecision([task({ id: 'x', estimatedDays: 4 })], 'x', true);
    expect(after).toMatchObject({ estimatedDays: 4, estimatePending: null, estimateConfirmed: true });
  });

  it.each([
    ['APPROVE_REVIEW', 'DONE', 100],
    ['REJECT_REVIEW', 'DOING', 0],
  ] as const)('%s moves the review to %s', (event, status, percent) => {
    const after = afterReviewDecision([task({ id: 'r', status: 'REVIEW' })], 'r', event);
    expect(after[0].status).toBe(status);
    expect(reviewApprovals(after)).toEqual([]);
    expect(progressOf(after).percent).toBe(percent);
  });
});
