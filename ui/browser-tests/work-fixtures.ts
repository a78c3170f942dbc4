// Task and user records for the page tests and the bench of the work views:
// a small demo-like team, and generated lists of any size.
import type { Task, User } from '../src/shared/api/records';

const DAY_MS = 86400000;
const STATUSES = ['TODO', 'DOING', 'DOING', 'REVIEW', 'BLOCKED', 'DONE'];

export const member = (id: string, name: string, groupKey = 'dev'): User => ({ id, name, groupKey, group: { showInWorkload: true } });

export const LEAD: User = { id: 'lead', name: '林晓峰', levelKey: 'lead', level: { name: '组长' }, groupKey: 'dev' };

/** `count` tasks over `userCount` members, started over the last and next few days. */
export function generatedTeam(count: number, userCount: number, now: number): { tasks: Task[]; users: User[] } {
  const users = Array.from({ length: userCount }, (_unused, i) => member(`u${i}`, `成员${i}`, i % 2 ? 'dev' : 'art'));
  const tasks = Array.from({ length: count }, (_unused, i): Task => {
    const status = STATUSES[i % STATUSES.length];
    return {
      id: `PW-${i}`,
      title: `任务 ${i} 的一个相当长的标题`,
      status,
      taskType: 'TECH_BIZ',
      priority: 'P2',
      assigneeId: users[i % userCount].id,
      startedAt: new Date(now - ((i % 9) - 3) * DAY_MS).toISOString(),
      dueDate: new Date(now + ((i % 5) - 2) * DAY_MS).toISOString(),
      completedAt: status === 'DONE' ? new Date(now - (i % 10) * DAY_MS).toISOString() : null,
      estimatedDays: (i % 6) * 0.5 + 0.5,
      estimatePending: i % 50 === 0 ? 2 : null,
      actualDays: status === 'DONE' ? (i % 4) + 0.5 : null,
    };
  });
  return { tasks, users };
}
