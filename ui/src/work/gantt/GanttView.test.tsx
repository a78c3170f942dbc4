import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Task, User } from '../../shared/api/records';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { GanttView, REDRAW_MS } from './GanttView';

const NOW = new Date(2026, 4, 13, 10).getTime();
const started = new Date(NOW).toISOString();
const task = (id: string, assigneeId: string, fields: Partial<Task> = {}): Task => ({
  id,
  title: id,
  status: 'DOING',
  taskType: 'DESIGN',
  priority: 'P2',
  assigneeId,
  startedAt: started,
  estimatedDays: 2,
  ...fields,
});

const MINE = [task('own task', 'me', { dueDate: '2020-01-01' })];
const EVERYBODY = [...MINE, task('<b>their task</b>', 'other')];

const bars = () => screen.queryAllByRole('img').map((bar) => bar.getAttribute('aria-label'));
const press = async (label: string) => act(async () => fireEvent.click(screen.getByRole('button', { name: label })));

async function show(listAllTasks: () => Promise<Task[]>, now = () => NOW) {
  const view = render(<GanttView listAllTasks={listAllTasks} now={now} />);
  await act(async () => {});
  return view;
}

describe('GanttView', () => {
  beforeEach(() => {
    useUserStore.setState({ user: { id: 'me', name: 'Me' } as User });
    useTaskStore.setState({ tasks: MINE, overdueCount: 0 });
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('starts on 我的 with the own bars, and shows everybody on 全部', async () => {
    const list = vi.fn(async () => EVERYBODY);
    await show(list);
    expect(screen.getByRole('button', { name: '我的' }).getAttribute('aria-pressed')).toBe('true');
    expect(bars()).toEqual(['own task (DOING)']);
    expect(list).not.toHaveBeenCalled();
    await press('全部');
    expect(screen.getByRole('button', { name: '全部' }).getAttribute('aria-pressed')).toBe('true');
    expect(bars()).toEqual(['own task (DOING)', '<b>their task</b> (DOING)']);
    expect(screen.getByText('<b>their task</b>').closest('.gantt__bar')?.className).toBe('gantt__bar');
    expect(screen.getByText('own task').closest('.gantt__bar')?.className).toBe('gantt__bar gantt__bar--mine gantt__bar--overdue');
  });

  it.each<[string, () => Promise<Task[]>, string[], number]>([
    ['after a failed load 全部 twice loads twice', () => Promise.reject(new Error('API 500: x')), ['全部', '全部'], 2],
    ['after a success 全部 twice loads once', async () => EVERYBODY, ['全部', '全部'], 1],
    ['after a success 全部, 我的, 全部 loads once', async () => EVERYBODY, ['全部', '我的', '全部'], 1],
  ])('%s', async (_name, answer, presses, loads) => {
    const list = vi.fn(answer);
    await show(list);
    for (const label of presses) await press(label);
    expect(list).toHaveBeenCalledTimes(loads);
  });

  it('sends one load for 全部, 我的, 全部 pressed while it runs', async () => {
    let answer!: (tasks: Task[]) => void;
    const list = vi.fn(() => new Promise<Task[]>((resolve) => (answer = resolve)));
    await show(list);
    for (const label of ['全部', '我的', '全部']) await press(label);
    await act(async () => answer(EVERYBODY));
    expect(list).toHaveBeenCalledTimes(1);
    expect(bars()).toHaveLength(2);
  });

  it('says a failed load over an empty chart and tries again on 重试', async () => {
    const list = vi.fn((): Promise<Task[]> => Promise.reject(new Error('API 503: busy')));
    await show(list);
    await press('全部');
    expect(screen.getByRole('status').textContent).toBe('加载失败: API 503: busy重试');
    expect(screen.getByText('暂无进行中的任务')).toBeTruthy();
    list.mockResolvedValueOnce(EVERYBODY);
    await press('重试');
    expect(screen.queryByRole('status')).toBeNull();
    expect(bars()).toHaveLength(2);
  });

  it('chooses 我的 again at the next showing', async () => {
    const list = vi.fn(async () => EVERYBODY);
    const first = await show(list);
    await press('全部');
    first.unmount();
    await show(list);
    expect(screen.getByRole('button', { name: '我的' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('rolls the days over at local midnight while it stays open', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    vi.setSystemTime(new Date(2026, 0, 31, 23, 59, 30));
    useTaskStore.setState({ tasks: [] });
    const { container } = await show(async () => [], Date.now);
    const firstDay = () => container.querySelector('.gantt__day--today')?.textContent;
    expect(firstDay()).toBe('1/31六');
    const line = () => (container.querySelector('.gantt__today-line') as HTMLElement).style.left;
    expect(parseFloat(line())).toBeGreaterThan(14.2);
    await act(async () => vi.advanceTimersByTime(REDRAW_MS));
    expect(firstDay()).toBe('2/1日');
    expect(parseFloat(line())).toBeLessThan(0.01);
  });

  it('draws only the rows in view of a tall chart, and follows the scrolling', async () => {
    useTaskStore.setState({ tasks: Array.from({ length: 60 }, (_unused, i) => task(`t${i}`, 'me')) });
    const { container } = await show(async () => []);
    expect((container.querySelector('.gantt__area') as HTMLElement).style.height).toBe(`${60 * 24 + 4}px`);
    expect(bars()).toEqual(Array.from({ length: 13 }, (_unused, i) => `t${i} (DOING)`));
    const scroller = container.querySelector('.gantt__scroll') as HTMLElement;
    scroller.scrollTop = 1200;
    await act(async () => fireEvent.scroll(scroller));
    expect(bars()[0]).toBe('t46 (DOING)');
    expect(bars()).toContain('t59 (DOING)');
  });

  it('shows an empty chart in the smallest area', async () => {
    useTaskStore.setState({ tasks: [] });
    const { container } = await show(async () => []);
    expect(screen.getByText('暂无进行中的任务')).toBeTruthy();
    expect((container.querySelector('.gantt__area') as HTMLElement).style.height).toBe('28px');
  });
});
