import { afterAll, describe, expect, it } from 'vitest';
import type { Task } from '../api/records';
import { greetMorning, remindEvening } from './daily-notices';

const ZONE = process.env.TZ;
afterAll(() => void (process.env.TZ = ZONE));

const task = (status: string, priority = 'P2') => ({ id: status + priority, title: 't', status, priority, taskType: 'DESIGN' }) as Task;
const TASKS = [task('TODO', 'P0'), task('DOING', 'P1'), task('DOING'), task('DONE', 'P0')];

// A local wall-clock time in `zone`, as an instant.
function localTime(zone: string, wall: string): Date {
  process.env.TZ = zone;
  return new Date(`2026-06-01T${wall}:00`);
}

function run(check: typeof greetMorning, tasks: Task[], now: Date, stored: string | null = null) {
  let mark = stored;
  const said: string[] = [];
  check(tasks, now, { read: () => mark, write: (date) => void (mark = date) }, (text) => said.push(text));
  return { said, mark };
}

describe.each(['Asia/Shanghai', 'America/Los_Angeles'])('daily notices in %s', (zone) => {
  it.each([
    ['07:59', false],
    ['08:00', true],
    ['09:59', true],
    ['10:00', false],
  ])('greets at %s: %s', (wall, greets) => {
    const { said } = run(greetMorning, TASKS, localTime(zone, wall));
    expect(said).toEqual(greets ? ['早上好！今天有 3 个任务，其中 2 个高优先级(P0/P1)'] : []);
  });

  it.each([
    ['16:59', false],
    ['17:00', true],
    ['17:29', true],
    ['17:30', false],
  ])('reminds at %s: %s', (wall, reminds) => {
    const { said } = run(remindEvening, TASKS, localTime(zone, wall));
    expect(said).toEqual(reminds ? ['下班前记得更新任务状态哦~ 还有 2 个进行中的任务'] : []);
  });

  it('marks the UTC date and says nothing twice on that date', () => {
    const now = localTime(zone, '17:10');
    const first = run(remindEvening, TASKS, now);
    expect(first.mark).toBe(now.toISOString().slice(0, 10));
    expect(run(remindEvening, TASKS, now, first.mark).said).toEqual([]);
  });
});

describe('daily notice texts and marks', () => {
  it('says when no open task is of high priority', () => {
    expect(run(greetMorning, [task('TODO'), task('DONE', 'P0')], localTime('Asia/Shanghai', '08:30')).said).toEqual([
      '早上好！今天有 1 个任务，没有高优先级任务',
    ]);
  });

  it('keeps the mark under the UTC date, which west of UTC is the next day in the evening', () => {
    expect(run(remindEvening, TASKS, localTime('America/Los_Angeles', '17:00')).mark).toBe('2026-06-02');
  });
});
