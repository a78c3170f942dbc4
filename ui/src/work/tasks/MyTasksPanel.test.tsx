import { act } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import type { Task } from '../../shared/api/records';
import { useSyncStatus } from '../../shared/stores/sync-status-store';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { MyTasksPanel } from './MyTasksPanel';
import { TaskCard } from './TaskCard';
import { fakeActions, press, useTestRoot } from './test-render';
import { ME, task } from './test-tasks';

const signIn = (levelKey: string | null = null) => useUserStore.getState().setUser({ id: ME, name: '我', levelKey });
const setTasks = (tasks: Task[]) => act(() => useTaskStore.getState().setTasks(tasks, 0));

describe('my-tasks panel', () => {
  const view = useTestRoot();
  const text = (selector: string) => view.host.querySelector(selector)?.textContent ?? null;
  const cards = () => [...view.host.querySelectorAll('.task-card')];
  const heads = () => [...view.host.querySelectorAll<HTMLButtonElement>('.task-card__head')];
  const rows = (card: Element) =>
    [...card.querySelectorAll('.task-card__detail > *')].map((row) => row.textContent);

  beforeEach(() => {
    useUserStore.getState().clear();
    useTaskStore.getState().setTasks([], 0);
    useSyncStatus.getState().reset();
  });

  it('says how current a cached list is, in a live region, the cards still usable', () => {
    signIn();
    setTasks([task('a')]);
    act(() => useSyncStatus.getState().startedFromCache(Date.now() - 60_000));
    view.render(<MyTasksPanel actions={fakeActions()} />);
    const badge = view.host.querySelector('[role="status"]')!;
    expect(badge.textContent).toMatch(/^同步中… · 数据截至 (\d+月\d+日 )?\d\d:\d\d$/);
    act(() => useSyncStatus.getState().failed());
    expect(badge.textContent).toMatch(/^⚠ 未能同步 · 数据截至 /);
    expect(badge.querySelector('[title]')?.getAttribute('title')).toBe('连不上服务器或登录已失效，显示的是上次同步到的任务');
    expect(heads()).toHaveLength(1);
    act(() => useSyncStatus.getState().succeeded(Date.now()));
    expect(badge.textContent).toBe('');
  });

  it('renders nothing while nobody is signed in', () => {
    useTaskStore.getState().setTasks([task('a')], 0);
    view.render(<MyTasksPanel actions={fakeActions()} />);
    expect(view.host.innerHTML).toBe('');
  });

  it.each([
    ['only done tasks', [task('a', { status: 'DONE' })], '0项', null, '暂无任务 ✨'],
    ['no tasks', [], '0项', null, '暂无任务 ✨'],
    [
      'absent and null estimates counted, 0 not',
      [task('a'), task('b', { estimatedDays: null }), task('c', { estimatedDays: 0 }), task('d', { estimatedDays: 2 })],
      '4项',
      '⚠ 2 个任务未预估工时',
      null,
    ],
  ])('header, alert and empty state: %s', (_name, tasks, count, alert, empty) => {
    signIn();
    setTasks(tasks);
    view.render(<MyTasksPanel actions={fakeActions()} />);
    expect([text('.my-tasks__title'), text('.my-tasks__count'), text('.my-tasks__alert'), text('.my-tasks__empty')]).toEqual([
      '我的任务',
      count,
      alert,
      empty,
    ]);
    expect(cards()).toHaveLength(tasks.filter((each) => each.status !== 'DONE').length);
  });

  it('expands one card at a time from its head button, and keeps it across a store rewrite', () => {
    signIn();
    setTasks([task('a', { description: '第一行\n第二行', estimatedDays: 1 }), task('b')]);
    view.render(<MyTasksPanel actions={fakeActions()} />);
    expect(heads().map((head) => [head.tagName, head.getAttribute('aria-expanded'), head.textContent!.at(-1)])).toEqual([
      ['BUTTON', 'false', '▸'],
      ['BUTTON', 'false', '▸'],
    ]);
    press(heads()[0]);
    expect(heads().map((head) => head.getAttribute('aria-expanded'))).toEqual(['true', 'false']);
    expect(heads()[0].textContent!.at(-1)).toBe('▾');
    expect(view.host.querySelector('.task-card__description')!.textContent).toBe('第一行\n第二行');
    press(heads()[1]);
    expect(heads().map((head) => head.getAttribute('aria-expanded'))).toEqual(['false', 'true']);
    setTasks([task('b', { title: '改了' }), task('a')]);
    expect(heads().map((head) => [head.textContent, head.getAttribute('aria-expanded')])).toEqual([
      ['改了▾', 'true'],
      ['任务 a▸', 'false'],
    ]);
    press(heads()[0]);
    expect(view.host.querySelectorAll('.task-card__detail')).toHaveLength(0);
  });

  it.each([
    ['a member', null, false],
    ['a lead', 'lead', true],
    ['a boss', 'boss', true],
  ])('the audit row for %s', (_name, levelKey, shown) => {
    signIn(levelKey);
    setTasks([task('PW-7')]);
    const actions = fakeActions();
    view.render(<MyTasksPanel actions={actions} />);
    press(heads()[0]);
    const audit = [...view.host.querySelectorAll('button')].find((button) => button.textContent === '📜 查看变更记录');
    expect(audit !== undefined).toBe(shown);
    if (!audit) return;
    expect(audit.title).toBe('在浏览器打开任务详情并展开工时变更记录');
    press(audit);
    expect(actions.openAudit).toHaveBeenCalledWith('PW-7');
  });

  it('shows markup and missing fields as what they are', () => {
    signIn();
    const odd = { id: 'x', title: '<b>粗</b><img src=x onerror=alert(1)>', description: '<script>1</script>', status: 'TODO', taskType: '<i>t</i>', priority: null, assigneeId: ME } as unknown as Task;
    setTasks([odd, { id: 'y', assigneeId: ME } as unknown as Task]);
    view.render(<MyTasksPanel actions={fakeActions()} />);
    press(heads()[0]);
    const [first, second] = cards();
    expect(first.querySelector('.task-card__title')!.getAttribute('title')).toBe(odd.title);
    expect(first.querySelector('.task-card__description')!.textContent).toBe('<script>1</script>');
    expect(first.querySelector('.task-card__meta')!.textContent).toBe('待办<i>t</i>');
    press(heads()[1]);
    expect(view.host.querySelectorAll('b, img, script, i')).toHaveLength(0);
    expect(second.textContent).not.toMatch(/undefined|null|NaN|Invalid/);
    expect(rows(second)).toEqual(['开始未开始', '预估未预估']);
  });
});

describe('task card actions', () => {
  const view = useTestRoot();
  const statuses = ['TODO', 'DOING', 'BLOCKED', 'REVIEW', 'DONE', 'PAUSED'];
  const expected: Record<string, Record<string, string[]>> = {
    TODO: { any: ['开始 primary', '阻塞 danger'] },
    DOING: { TECH_BIZ: ['完成 primary', '提审 plain', '阻塞 danger'], any: ['完成 primary', '阻塞 danger'] },
    BLOCKED: { any: ['解除阻塞 plain', '直接开始 primary'] },
    REVIEW: { any: ['通过 primary', '打回 plain'] },
    DONE: { any: [] },
    PAUSED: { any: [] },
  };
  const cases = statuses.flatMap((status) =>
    ['TECH_BIZ', 'DESIGN', 'SOMETHING_NEW'].map((taskType) => [status, taskType, expected[status][taskType] ?? expected[status].any] as const),
  );

  it.each(cases)('%s × %s', (status, taskType, buttons) => {
    const actions = fakeActions();
    const card = task('t', { status, taskType });
    view.render(<TaskCard task={card} expanded={false} manager={false} now={new Date()} actions={actions} onToggle={() => {}} />);
    const shown = [...view.host.querySelectorAll<HTMLButtonElement>('.task-card__actions button')];
    expect(shown.map((button) => `${button.textContent} ${button.className.replace('task-btn task-btn--', '')}`)).toEqual(buttons);
    shown.forEach((button) => press(button));
    expect(actions.transition.mock.calls.map(([, event]) => event)).toHaveLength(buttons.length);
    if (shown.length > 0) expect(actions.transition.mock.calls[0][0]).toBe(card);
  });
});
