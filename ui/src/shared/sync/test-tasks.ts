// Small task records for the synchronisation tests, assigned to `u1`.
import type { Task } from '../api/records';

export const USER = 'u1';

export const task = (id: string, fields: Partial<Task> = {}): Task => ({
  id,
  title: `T-${id}`,
  status: 'TODO',
  taskType: 'DESIGN',
  priority: 'P2',
  assigneeId: USER,
  ...fields,
});
