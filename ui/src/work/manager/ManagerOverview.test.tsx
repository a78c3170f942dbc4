import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Feature, Task, User } from '../../shared/api/records';
import { useUserStore } from '../../shared/stores/user-store';
import { ManagerOverview } from './ManagerOverview';
import type { OverviewApi } from './overview-session';
import { deferred } from './test-deferred';
import { FIRST_ROWS, ROWS_PER_FRAME } from './use-growing-count';

const NOW = Date.parse('2026-03-10T12:00:00.000Z');

const member = (id: string, name: string, groupKey = 'dev'): User => ({ id, name, groupKey, group: { showInWorkload: true } });
const USERS: User[] = [
  member('busy', '<b>Busy</b>'),
  member('idle', 'Idle'),
  member('three', 'Three'),
  member('zero', 'Zero'),
  member('seven', 'Seven'),
  { id: 'lead1', name: 'Lead', levelKey: 'lead', groupKey: 'dev' },
];

let nextId = 0;
const tasks = (n: number, fields: Partial<Task>): Task[] =>
  Array.from({ length: n }, () => ({ id: `t${++nextId}`, title: 'work', status: 'DOING', taskType: 'TECH_BIZ', priority: 'P2', ...fields }));

const TASKS: Task[] = [
  ...tasks(5, { assigneeId: 'busy' }),
  ...tasks(2, { assigneeId: 'idle', status: 'TODO' }),
  ...tasks(3, { assigneeId: 'three' }),
  ...tasks(1, { assigneeId: 'zero', status: 'BLOCKED' }),
  ...tasks(7, { assigneeId: 'seven' }),
  ...tasks(2, { assigneeId: 'three', status: 'DONE' }),
  { id: 'est', title: '<i>estimate</i>', status: 'TODO', taskType: 'DESIGN', priority: 'P2', assigneeId: 'idle', estimatePending: 1.5 },
  { id: 'rev', title: 'review this', status: 'REVIEW', taskType: 'TECH_BIZ', priority: 'P2', assigneeId: 'zero' },
];


function fakeApi(taskList: Task[] = TASKS) {
  return {
    listFeatures: vi.fn((): Promise<Feature[]> => Promise.resolve([{}, {}, {}])),
    listAllTasks: vi.fn(() => Promise.resolve(taskList)),
    listUsers: vi.fn(() => Promise.resolve(USERS)),
    confirmEstimate: vi.fn(() => Promise.resolve({})),
    transitionTask: vi.fn(() => Promise.resolve({})),
  } satisfies OverviewApi;
}

const signIn = (user: Partial<User> | null) =>
  useUserStore.setState({ user: user && ({ id: 'lead1', name: 'Lead', ...user } as User) });

const openConsole = vi.fn();

async function show(api: OverviewApi = fakeApi()) {
  const view = render(<ManagerOverview api={api} now={() => NOW} openConsole={openConsole} />);
  await act(async () => {});
  return view;
}

describe('ManagerOverview', () => {
  beforeEach(() => signIn({ levelKey: 'lead', level: { name: '组长' } }));
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it.each([
    ['a member', { levelKey: 'member' }],
    ['a role spelt differently', { levelKey: 'Lead' }],
    ['nobody', null],
  ])('renders nothing for %s', async (_name, user) => {
    signIn(user);
    const api = fakeApi();
    const { container } = await show(api);
    expect(container.innerHTML).toBe('');
    expect(api.listAllTasks).not.toHaveBeenCalled();
  });

  it('shows only the loading line until the three lists have answered', async () => {
    const users = deferred<User[]>();
    const api = { ...fakeApi(), listUsers: vi.fn(() => users.promise) };
    const { container } = await show(api);
    expect(container.textContent).toBe('加载管理视图...');
    await act(async () => users.resolve(USERS));
    expect(screen.getByText('管理概览')).toBeTruthy();
  });

  it('shows the sections in order with their texts, tooltips and badges', async () => {
    const { container } = await show();
    const heads = [...container.querySelectorAll('h3, h4')].map((h) => h.textContent);
    expect(heads).toEqual(['管理概览', '版本进度', '团队负载', '待审估时', '待审批']);
    expect(screen.getByText('组长')).toBeTruthy();
    const progress = screen.getByRole('region', { name: '版本进度' });
    expect(progress.textContent).toContain('9%');
    expect([...progress.querySelectorAll('.overview__chip')].map((c) => c.textContent)).toEqual(['待办 3', '进行中 15', '阻塞 1', '评审中 1', '完成 2']);
    expect([...progress.querySelectorAll('.overview__figure')].map((f) => f.textContent)).toEqual(['22总任务', '2已完成', '3需求数']);
    // overloaded (busy, seven), idle (idle, zero), heavy (three)
    expect(screen.getByText('4 异常')).toBeTruthy();
    expect(screen.getByText('团队负载').title).toBe('负载 = 进行中任务数(DOING)；≥3 较忙，≥5 过载；有待办但 DOING=0 视为空闲');
    expect(screen.getAllByText('1 待审')).toHaveLength(2);
    expect(screen.getByText('1.5d').title).toBe('提议估时');
    fireEvent.click(screen.getByRole('button', { name: 'AI 需求拆解' }));
    expect(openConsole).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Zero', 0, 100, '空闲'],
    ['Three', 3, 40, '较忙'],
    ['<b>Busy</b>', 5, 0, '过载'],
    ['Seven', 7, 0, '过载'],
  ])('the bar of %s with %i doing is covered %i percent from the right and tagged %s', async (name, doing, cover, tag) => {
    await show();
    const row = within(screen.getByRole('region', { name: '团队负载' })).getByText(name).closest('.workload') as HTMLElement;
    expect((row.querySelector('.workload__fill') as HTMLElement).style.clipPath).toBe(`inset(0 ${cover}% 0 0)`);
    expect(within(row).getByText(tag)).toBeTruthy();
    expect(within(row).getByRole('img').getAttribute('aria-label')).toBe(`${name}: ${row.title}`);
    expect(row.title).toMatch(new RegExp(`^进行中 ${doing} · 待办 \\d+ · 7天完成 \\d+`));
  });

  it('loads under strict mode, whose second effect run starts a fresh showing', async () => {
    render(
      <StrictMode>
        <ManagerOverview api={fakeApi()} now={() => NOW} />
      </StrictMode>,
    );
    await act(async () => {});
    expect(screen.getByText('团队负载')).toBeTruthy();
  });

  it('draws a long approval list in steps, the first rows at once', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    vi.stubGlobal('cancelAnimationFrame', () => {});
    await show(fakeApi(tasks(200, { assigneeId: 'zero', status: 'REVIEW' })));
    const rows = () => screen.getByRole('region', { name: '待审批' }).querySelectorAll('.approval').length;
    expect(screen.getByText('200 待审')).toBeTruthy();
    const drawn = [rows()];
    while (frames.length > 0) {
      await act(async () => frames.shift()!(0));
      drawn.push(rows());
    }
    expect(drawn).toEqual([FIRST_ROWS, FIRST_ROWS + ROWS_PER_FRAME, 200]);
  });

  it('shows names and titles with markup as text', async () => {
    const { container } = await show();
    expect(container.querySelector('b, i')).toBeNull();
    expect(screen.getByText('<i>estimate</i>').title).toBe('<i>estimate</i>');
  });

  it('disables the row while its approval runs, then drops the row and recomputes progress without a new fetch', async () => {
    const answer = deferred<unknown>();
    const api = { ...fakeApi(), transitionTask: vi.fn(() => answer.promise) };
    await show(api);
    const accept = screen.getByRole('button', { name: '通过' });
    fireEvent.click(accept);
    fireEvent.click(accept);
    expect(accept).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: '打回' })).toHaveProperty('disabled', true);
    await act(async () => answer.resolve({}));
    expect(api.transitionTask).toHaveBeenCalledTimes(1);
    expect(screen.queryByText('待审批')).toBeNull();
    expect(screen.getByRole('region', { name: '版本进度' }).textContent).toContain('14%');
    expect(api.listAllTasks).toHaveBeenCalledTimes(1);
  });

  it('shows a failed load over empty data and loads again on 重试', async () => {
    const api = { ...fakeApi(), listFeatures: vi.fn((): Promise<Feature[]> => Promise.reject(new Error('API 500: down'))) };
    await show(api);
    expect(screen.getByRole('status').textContent).toBe('加载失败: API 500: down重试');
    expect(screen.getByText('暂无成员任务数据')).toBeTruthy();
    expect(screen.getByRole('region', { name: '版本进度' }).textContent).toContain('0%');
    expect(screen.queryByText('待审批')).toBeNull();
    api.listFeatures.mockResolvedValueOnce([{}]);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '重试' })));
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText('待审批')).toBeTruthy();
  });

  it('ignores answers for a showing that has ended', async () => {
    const late = deferred<Task[]>();
    const api = { ...fakeApi(), listAllTasks: vi.fn(() => late.promise) };
    const first = await show(api);
    first.unmount();
    const pending = deferred<Task[]>();
    api.listAllTasks.mockReturnValueOnce(pending.promise);
    const { container } = await show(api);
    await act(async () => late.resolve(TASKS));
    expect(container.textContent).toBe('加载管理视图...');
  });
});
