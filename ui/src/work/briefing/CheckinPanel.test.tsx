import { act } from 'react';
import { beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import type { CheckinBody } from '../../shared/api/endpoints';
import { ApiStatusError } from '../../shared/api/errors';
import { useUserStore } from '../../shared/stores/user-store';
import { CheckinPanel } from './CheckinPanel';
import { deferred, mount } from './test-render';

describe('check-in panel', () => {
  beforeEach(() => useUserStore.setState({ user: { id: 'u1', name: '小林' } }));

  const open = (submitCheckin: Mock<(body: CheckinBody) => Promise<unknown>> = vi.fn(() => Promise.resolve({}))) => {
    const onClose = vi.fn();
    const panel = mount(<CheckinPanel onClose={onClose} submitCheckin={submitCheckin} />);
    const fields = [...panel.host.querySelectorAll('textarea')];
    const submit = () => panel.host.querySelector<HTMLButtonElement>('button[type="submit"]')!;
    return { ...panel, fields, submit, submitCheckin, onClose };
  };

  it('ties each label to its field and groups the moods', () => {
    const panel = open();
    const labels = [...panel.host.querySelectorAll('label')].map((label) => [label.textContent, document.getElementById(label.htmlFor)?.getAttribute('placeholder')]);
    expect(labels).toEqual([['昨天完成了什么？', '完成了...'], ['今天打算做什么？', '计划...'], ['有什么阻碍吗？（选填）', '无']]);
    const group = panel.host.querySelector('[role="group"]')!;
    expect(document.getElementById(group.getAttribute('aria-labelledby')!)?.textContent).toBe('今天心情');
    expect(panel.texts('[aria-pressed="true"]')).toEqual(['😐']);
    panel.unmount();
  });

  it.each([
    ['both empty', '', '', true],
    ['only spaces in field 2', '写完登录页', '   ', true],
    ['only spaces in field 1', ' \n ', '联调', true],
    ['both filled', '写完登录页', '联调', false],
  ])('keeps submit disabled with %s', (_case, did, doing, disabled) => {
    const panel = open();
    panel.type(panel.fields[0], did);
    panel.type(panel.fields[1], doing);
    expect(panel.submit().disabled).toBe(disabled);
    panel.unmount();
  });

  it.each([
    ['blank blockers and no mood chosen', '  ', null, null, 3],
    ['blockers and a chosen mood', ' 等接口 ', '🤩', '等接口', 5],
  ])('sends trimmed fields with %s', async (_case, blockers, face, sentBlockers, mood) => {
    const panel = open();
    panel.type(panel.fields[0], ' 写完登录页 ');
    panel.type(panel.fields[1], '联调\n');
    panel.type(panel.fields[2], blockers);
    if (face) act(() => panel.button(face)!.click());
    await act(async () => panel.submit().click());
    expect(panel.submitCheckin.mock.calls).toEqual([[{ userId: 'u1', did: '写完登录页', doing: '联调', blockers: sentBlockers, mood }]]);
    panel.unmount();
  });

  it('sends once for two clicks in one tick, shows "提交中..." and then the done view that closes', async () => {
    const answer = deferred();
    const panel = open(vi.fn(() => answer.promise));
    panel.type(panel.fields[0], 'a');
    panel.type(panel.fields[1], 'b');
    act(() => {
      panel.submit().click();
      panel.submit().click();
    });
    expect([panel.submitCheckin.mock.calls.length, panel.submit().textContent, panel.submit().disabled]).toEqual([1, '提交中...', true]);
    await act(async () => answer.resolve({}));
    expect(panel.texts('.checkin > *')).toEqual(['✅', '站会已提交！', '今天也要加油鸭~', '关闭']);
    act(() => panel.button('关闭')!.click());
    expect(panel.onClose).toHaveBeenCalledTimes(1);
    panel.unmount();
  });

  it('keeps the form after a failure, shows why until the next submit, and lets the user send again', async () => {
    const retry = deferred();
    const submitCheckin = vi.fn().mockRejectedValueOnce(new ApiStatusError(500, 'down')).mockReturnValueOnce(retry.promise);
    const panel = open(submitCheckin);
    panel.type(panel.fields[0], 'a');
    panel.type(panel.fields[1], 'b');
    await act(async () => panel.submit().click());
    expect([panel.texts('[role="status"]'), panel.fields[0].value, panel.submit().disabled]).toEqual([['提交失败: API 500: down'], 'a', false]);
    act(() => panel.submit().click());
    expect(panel.texts('[role="status"]')).toEqual([]);
    await act(async () => retry.resolve({}));
    expect(panel.texts('.checkin__done-title')).toEqual(['站会已提交！']);
    panel.unmount();
  });

  it('skips without sending, and opens again with an empty form', () => {
    const first = open();
    first.type(first.fields[0], 'a');
    act(() => first.button('跳过')!.click());
    expect([first.onClose.mock.calls.length, first.submitCheckin.mock.calls.length]).toEqual([1, 0]);
    first.unmount();
    const again = open();
    expect(again.fields.map((field) => field.value)).toEqual(['', '', '']);
    again.unmount();
  });
});
