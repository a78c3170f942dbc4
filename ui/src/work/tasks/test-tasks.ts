// Small task records for the tests of this folder.
import type { Task } from '../../shared/api/records';

export const ME = 'u-me';

export function task(id: string, fields: Partial<Task> = {}): Task {
  return { id, title: `任务 ${id}`, status: 'TODO', taskType: 'TECH_BIZ', priority: 'P2', assigneeId: ME, ...fields };
}
