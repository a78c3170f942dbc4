import { act } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useTaskStore } from '../../shared/stores/task-store';
import { useUserStore } from '../../shared/stores/user-store';
import { fakeActions, leave, press, typeInto, useTestRoot } from './test-render';
import { ME, task } from './test-tasks';
import { ToEstimateSection } from './ToEstimateSection';

describe('to-estimate section', () => {
  const view = useTestRoot();
  const field = () => view.host.querySelector<HTMLInputElement>('.estimate-row__field')!;
  const submit = () => view.host.querySelector<HTMLButtonElement>('.estimate-row button')!;

  beforeEach(() => {
    useUserStore.getState().setUser({ id: ME, name: '我' });
    useTaskStore.getState().setTasks([task('a', { title: '<b>估</b>' })], 0);
  });

  it('offers the first three open tasks without estimate or proposal, 0 included', () => {
    useTaskStore.getState().setTasks(
      [task('set', { estimatedDays: 1 }), task('zero', { estimatedDays: 0 }), task('done', { status: 'DONE' }), task('pending', { estimatePending: 2 }), task('b'), task('c'), task('d')],
      0,
    );
    view.render(<ToEstimateSection actions={fakeActions()} />);
    expect(view.host.querySelector('.to-estimate__title')!.textContent).toBe('待预估 (4)');
    expect([...view.host.querySelectorAll('.estimate-row')].map((row) => row.getAttribute('data-task-id'))).toEqual(['zero', 'b', 'c']);
    expect([field().min, field().max, field().step, field().value]).toEqual(['0.5', '30', '0.5', '1']);
    expect([submit().textContent, submit().title]).toEqual(['提交', '提交估时给主管审核（确认后才正式生效）']);
  });

  it.each([
    ['nobody is signed in', () => useUserStore.getState().clear()],
    ['no task wants an estimate', () => useTaskStore.getState().setTasks([task('a', { estimatedDays: 3 })], 0)],
  ])('renders nothing when %s', (_name, arrange) => {
    arrange();
    view.render(<ToEstimateSection actions={fakeActions()} />);
    expect(view.host.innerHTML).toBe('');
  });

  it.each([
    ['45', 30],
    ['', 0.5],
    ['abc', 0.5],
    ['0', 0.5],
    ['-3', 0.5],
    ['1.25', 1.25],
  ])('typing %j proposes %d and shows it once the field is left', (typed, days) => {
    const actions = fakeActions();
    view.render(<ToEstimateSection actions={actions} />);
    typeInto(field(), typed);
    leave(field());
    expect(field().value).toBe(String(days));
    press(submit());
    expect(actions.proposeEstimate).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }), days);
  });

  it('keeps an emptied field empty while typing, so a new number can be typed', () => {
    const actions = fakeActions();
    view.render(<ToEstimateSection actions={actions} />);
    typeInto(field(), '');
    expect(field().value).toBe('');
    typeInto(field(), '3');
    leave(field());
    expect(field().value).toBe('3');
    press(submit());
    expect(actions.proposeEstimate.mock.calls[0][1]).toBe(3);
  });

  it('while sending reads "..." with both disabled, takes one press, and leaves that state after', async () => {
    let answer: () => void = () => {};
    const actions = fakeActions();
    actions.proposeEstimate.mockImplementation(() => new Promise<void>((resolve) => (answer = resolve)));
    view.render(<ToEstimateSection actions={actions} />);
    act(() => {
      submit().click();
      submit().click();
    });
    expect([submit().textContent, submit().disabled, field().disabled]).toEqual(['...', true, true]);
    press(submit());
    expect(actions.proposeEstimate).toHaveBeenCalledTimes(1);
    await act(async () => answer());
    expect([submit().textContent, submit().disabled, field().disabled]).toEqual(['提交', false, false]);
  });

  it('shows a title with markup as text, with the title as tooltip', () => {
    view.render(<ToEstimateSection actions={fakeActions()} />);
    const title = view.host.querySelector('.estimate-row__title')!;
    expect([title.textContent, title.getAttribute('title'), view.host.querySelector('b')]).toEqual(['<b>估</b>', '<b>估</b>', null]);
  });
});
