import { beforeAll, describe, expect, it } from 'vitest';
import { pageInput } from '../harness/page-input';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';

interface ServerTask {
  id: string;
  status: string;
  assigneeId: string | null;
  estimatePending: number | null;
  estimateConfirmed: boolean;
}
interface ServerUser {
  id: string;
  groupKey: string | null;
}

const ALL_TASKS = '/tasks?pageSize=5000&excludeArchived=true';

// The manager overview and the seven-day chart in the task panel of the real
// program, against the reference server's demo team.
describe('manager views on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;

  const get = async <T>(path: string, login = 'boss'): Promise<T> => {
    const { token } = await session.server.token(login);
    const response = await fetch(`${session.server.api}${path}`, { headers: { Authorization: `Bearer ${token}` } });
    return ((await response.json()) as { data: T }).data;
  };
  const texts = (selector: string) =>
    page().execute<string[]>(`return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent);`, selector);
  const allTaskLoads = () =>
    page().execute<number>(`return performance.getEntriesByType('resource').filter((e) => e.name.endsWith(arguments[0])).length;`, ALL_TASKS);
  const input = pageInput({ page, xdotool: session.xdotool });
  const openTaskPanel = async () => {
    await session.builtin('event:emit', { event: 'tray-action', payload: 'tasks' });
    await waitForPage(page(), '[data-testid="panel"]');
  };

  beforeAll(async () => {
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
  }, 90_000);

  it('a lead sees the workload, the estimates of the own group and every review the server holds', async () => {
    await signIn(page(), session.server, { login: 'lead-tech' });
    await openTaskPanel();
    await waitForPage(page(), '.overview__section');

    const tasks = await get<ServerTask[]>(ALL_TASKS);
    const users = await get<ServerUser[]>('/users?pageSize=100');
    const group = new Map(users.map((user) => [user.id, user.groupKey]));
    const leadGroup = group.get((await session.server.token('lead-tech')).userId);
    const reviews = tasks.filter((task) => task.status === 'REVIEW').length;
    const estimates = tasks.filter(
      (task) => task.estimatePending !== null && !task.estimateConfirmed && task.assigneeId !== null && group.get(task.assigneeId) === leadGroup,
    ).length;

    expect(reviews).toBeGreaterThan(0);
    expect(estimates).toBeGreaterThan(0);
    const rows = await texts('.workload');
    expect(rows.find((row) => row.startsWith('王浩'))).toContain('过载');
    expect(rows.find((row) => row.startsWith('刘洋'))).toContain('空闲');
    expect(rows.some((row) => row.startsWith('郑凯'))).toBe(false);
    expect(await texts('.overview__badge--warn')).toEqual([`${rows.filter((row) => /过载|空闲/.test(row)).length} 异常`]);
    expect(await texts('[aria-label="待审批"] .approval')).toHaveLength(reviews);
    expect(await texts('[aria-label="待审估时"] .approval')).toHaveLength(estimates);
  });

  it('✓ on a review makes the task DONE on the server and drops its row without loading the list again', async () => {
    const [first] = await page().execute<string[]>(
      `return [...document.querySelectorAll('[aria-label="待审批"] .approval__title')].map((el) => el.textContent);`,
    );
    const loads = await allTaskLoads();
    await input.click('[aria-label="待审批"] .approval__accept');
    await waitFor('the row to leave', async () => !(await texts('[aria-label="待审批"] .approval__title')).includes(first) || undefined);
    const tasks = await get<(ServerTask & { title: string })[]>(ALL_TASKS);
    expect(tasks.find((task) => task.title === first)?.status).toBe('DONE');
    expect(await allTaskLoads()).toBe(loads);
  });

  it('时间轴 then 全部 shows the bars of other members', async () => {
    await input.click(await input.byText('[role="tab"]', '时间轴'));
    await waitForPage(page(), '.gantt');
    const all = await input.byText('.gantt button', '全部');
    await input.click(all);
    await waitForPage(page(), '.gantt__bar:not(.gantt__bar--mine)');
    expect(await page().execute<string | null>(`return document.querySelector(arguments[0]).getAttribute('aria-pressed');`, all)).toBe('true');
  });

  it('a member gets no tabs and the chart under the list', async () => {
    await signIn(page(), session.server, { login: 'wanghao' });
    await openTaskPanel();
    await waitForPage(page(), '[data-testid="panel"] .gantt');
    expect(await texts('[role="tab"]')).toEqual([]);
    expect(await texts('.overview')).toEqual([]);
  });
});
