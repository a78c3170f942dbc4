import { describe, expect, it } from 'vitest';
import type { Task } from '../shared/api/records';
import { isManager, tasksToEstimate } from './task-panel-sections';

const task = (id: string, fields: Partial<Task>) => ({ id, title: id, status: 'TODO', ...fields }) as Task;

describe('task panel sections', () => {
  it('lists open tasks without an estimate and without one pending', () => {
    const tasks = [
      task('no-estimate', {}),
      task('zero-days', { estimatedDays: 0 }),
      task('null-days', { estimatedDays: null }),
      task('estimated', { estimatedDays: 2 }),
      task('pending', { estimatePending: 3 }),
      task('done', { status: 'DONE' }),
    ];
    expect(tasksToEstimate(tasks).map((t) => t.id)).toEqual(['no-estimate', 'zero-days', 'null-days']);
  });

  it.each([
    ['boss', true],
    ['lead', true],
    ['member', false],
    [null, false],
  ])('level %j is a manager: %s', (levelKey, expected) => {
    expect(isManager({ levelKey } as never)).toBe(expected);
  });
});
