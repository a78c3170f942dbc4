import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MemoryStorage } from '../../shared/storage/memory-storage';
import { createNoticeHistory } from '../../shared/stores/notice-history';
import { HistoryPanel } from './HistoryPanel';
import { timeLabel } from './history-labels';

const local = (text: string) => new Date(text).getTime();
const NOW = local('2027-05-10T16:00');

function withEntries(stored: string) {
  const storage = new MemoryStorage();
  storage.setItem('pet-notice-history:A', stored);
  const history = createNoticeHistory(storage);
  history.getState().load('A');
  return history;
}

function mount(node: React.ReactNode) {
  const { container } = render(node);
  return {
    host: container,
    texts: (selector: string) => [...container.querySelectorAll(selector)].map((element) => element.textContent),
    button: (text: string) => [...container.querySelectorAll('button')].find((element) => element.textContent === text) ?? null,
  };
}

describe('history panel', () => {
  afterEach(cleanup);
  it('lists newest first with time, type, text as text and unread marks, and marks all read', () => {
    const history = withEntries(
      JSON.stringify([
        { at: local('2027-05-03T14:05'), type: 'success', text: '已提交', seen: true },
        { at: local('2027-05-09T09:30'), type: 'warn', text: '⏰ 周报 明天截止！', seen: false },
        { at: local('2027-05-10T14:05'), type: 'info', text: '<img src=x onerror=alert(1)>\n第二行', seen: false },
      ]),
    );
    const panel = mount(<HistoryPanel history={history} now={() => NOW} />);
    expect(panel.texts('time')).toEqual(['今天 14:05', '昨天 09:30', '5月3日 14:05']);
    expect(panel.texts('.history-entry__type')).toEqual(['提示', '提醒', '成功']);
    expect(panel.texts('.history-entry__text')[0]).toBe('<img src=x onerror=alert(1)>\n第二行');
    expect(panel.host.querySelector('img')).toBeNull();
    expect(panel.host.querySelectorAll('.history-entry--unread')).toHaveLength(2);
    expect(panel.texts('.history-panel__unread')).toEqual(['2 条未读']);

    act(() => panel.button('全部已读')!.click());
    expect(panel.texts('.history-panel__unread')).toEqual(['0 条未读']);
    expect(panel.button('全部已读')!.disabled).toBe(true);
  });

  it('says so when empty', () => {
    const panel = mount(<HistoryPanel history={withEntries('[]')} now={() => NOW} />);
    expect(panel.texts('.history-panel__empty, .history-panel__footer')).toEqual(['暂无消息', '只保留最近 100 条']);
    expect(panel.button('全部已读')!.disabled).toBe(true);
  });

  it.each([
    ['2027-01-01T00:00', '2027-01-01T23:59', '今天 00:00'],
    ['2026-12-31T23:59', '2027-01-01T00:00', '昨天 23:59'],
    ['2026-12-30T08:00', '2027-01-01T00:00', '12月30日 08:00'],
  ])('labels %s seen at %s as %s', (at, now, label) => expect(timeLabel(local(at), local(now))).toBe(label));
});
