import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiStatusError } from '../../shared/api/errors';
import { useUserStore } from '../../shared/stores/user-store';
import { BriefingPanel } from './BriefingPanel';
import { createBriefingLoader } from './briefing-loader';
import { deferred, mount } from './test-render';

const EMPTY_CARDS = ['📊 公司全盘—', '🧩 我的部门—', '🚀 我的项目—', '🎯 我自己—', '✨ 趣味花絮—'];
const NO_CONTENT = ['今日还没有简报，请稍后再来看看~'];

describe('briefing panel', () => {
  const TZ = process.env.TZ;
  beforeEach(() => useUserStore.setState({ user: { id: 'u1', name: '小林' } }));
  afterEach(() => {
    process.env.TZ = TZ;
  });

  const show = (answers: Array<Promise<unknown>>, now = () => new Date()) => {
    const fetchBriefing = vi.fn(() => answers.shift() ?? new Promise(() => {}));
    const onClose = vi.fn();
    return { ...mount(<BriefingPanel onClose={onClose} fetchBriefing={fetchBriefing} now={now} />), fetchBriefing, onClose };
  };
  const body = (panel: ReturnType<typeof mount>) =>
    panel.texts('.briefing__body > :not(.briefing__failed), .briefing__failed > *');

  it.each<[string, unknown, string[]]>([
    ['payload null', { date: '2026-03-10', payload: null }, NO_CONTENT],
    ['empty lists and an empty one-liner', { payload: { oneLiner: '', companyPulse: [], funBeat: [] } }, NO_CONTENT],
    ['only a one-liner', { payload: { oneLiner: '今天很顺' } }, ['💬 今天很顺', ...EMPTY_CARDS]],
    [
      'items with and without icon and due date',
      { payload: { mySpotlight: [{ icon: '🔥', text: '登录页', dueDate: '03-12' }, { text: '周报' }] } },
      [...EMPTY_CARDS.slice(0, 3), '🎯 我自己🔥登录页（03-12）周报', EMPTY_CARDS[4]],
    ],
    [
      'lists that are not lists and items without text',
      { payload: { companyPulse: 'x', teamFocus: [{ icon: '🔥' }, null, { text: '<b>a</b>' }] } },
      [EMPTY_CARDS[0], '🧩 我的部门<b>a</b>', ...EMPTY_CARDS.slice(2)],
    ],
  ])('shows an answer with %s', async (_case, answer, shown) => {
    const panel = show([Promise.resolve(answer)]);
    await act(async () => {});
    expect(body(panel)).toEqual(shown);
    expect(panel.host.querySelector('.briefing-card b')).toBeNull();
    panel.unmount();
  });

  it('shows the sections in order with their accent colours', async () => {
    const panel = show([Promise.resolve({ payload: { oneLiner: 'x' } })]);
    await act(async () => {});
    const borders = [...panel.host.querySelectorAll<HTMLElement>('.briefing-card')].map((card) => card.style.borderLeftColor);
    expect(borders).toEqual(['#3b82f6', '#8b5cf6', '#f59e0b', '#10b981', '#ec4899'].map((hex) => expect.stringMatching(new RegExp(`${hex}|rgb`, 'i'))));
    panel.unmount();
  });

  it('loads on opening, disables refresh while loading, fails with retry, and keeps the last date', async () => {
    const first = deferred();
    const failing = deferred();
    const panel = show([first.promise, failing.promise, Promise.resolve({ date: '2026-03-11', payload: null })]);
    expect([body(panel), panel.button('🔄 刷新')?.disabled]).toEqual([['加载中...'], true]);
    await act(async () => first.resolve({ date: '2026-03-10', payload: { oneLiner: 'hi' } }));
    act(() => panel.button('🔄 刷新')!.click());
    await act(async () => failing.reject(new ApiStatusError(500, 'down')));
    expect(body(panel)).toEqual(['加载失败: API 500: down', '重试']);
    expect(panel.texts('.briefing__date')).toEqual(['2026-03-10 · 小林']);
    await act(async () => panel.button('重试')!.click());
    expect([body(panel), panel.texts('.briefing__date'), panel.fetchBriefing.mock.calls.length]).toEqual([NO_CONTENT, ['2026-03-11 · 小林'], 3]);
    panel.unmount();
  });

  it('shows "加载失败" alone for an error without a message, and closes on ✕', async () => {
    const panel = show([Promise.reject(new Error(''))]);
    await act(async () => {});
    expect(body(panel)).toEqual(['加载失败', '重试']);
    act(() => panel.host.querySelector<HTMLButtonElement>('button[title="关闭"]')!.click());
    expect(panel.onClose).toHaveBeenCalledTimes(1);
    panel.unmount();
  });

  it("heads a briefing without a date with today's local date: 07:30 in UTC+8 is already the next day", () => {
    process.env.TZ = 'Asia/Shanghai';
    useUserStore.setState({ user: null });
    const panel = show([], () => new Date('2026-03-09T23:30:00Z'));
    expect(panel.texts('.briefing__date')).toEqual(['2026-03-10']);
    panel.unmount();
  });

  it('keeps the newer answer when an older load answers last, and takes none after closing', async () => {
    const older = deferred();
    const newer = deferred();
    const last = deferred();
    const answers = [older.promise, newer.promise, last.promise];
    const onChange = vi.fn();
    const loader = createBriefingLoader(() => answers.shift()!, onChange);
    loader.load();
    loader.load();
    newer.resolve({ payload: { oneLiner: '新' } });
    await newer.promise;
    older.resolve({ payload: { oneLiner: '旧' } });
    await older.promise;
    expect([loader.state().loading, loader.state().briefing?.oneLiner]).toEqual([false, '新']);
    loader.load();
    loader.dispose();
    const changes = onChange.mock.calls.length;
    last.resolve({ payload: { oneLiner: '晚' } });
    await last.promise;
    expect([onChange.mock.calls.length, loader.state().briefing?.oneLiner]).toEqual([changes, '新']);
  });
});
