import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useUserStore } from '../../shared/stores/user-store';
import { ChatPanel } from './ChatPanel';
import { MemoryStorage } from '../../shared/storage/memory-storage';
import { chatFixture } from './test-chat';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ACTION = { toolName: 't', args: {}, humanReadable: '开始「登录页」' };
const STATES = [
  ['pending', '✓ 确认执行✕ 取消'],
  ['executing', '执行中…'],
  ['done', '✅ 已执行'],
  ['cancelled', '🚫 已取消'],
  ['failed', '❌ 执行失败: 没有权限重试'],
] as const;

describe('chat panel', () => {
  let host: HTMLElement;
  let root: Root;
  beforeEach(() => {
    host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
    useUserStore.setState({ user: { id: 'u1', name: '小林' } });
  });
  afterEach(() => {
    act(() => root.unmount());
    host.remove();
  });

  const text = (selector: string) => [...host.querySelectorAll(selector)].map((node) => node.textContent);
  const button = (name: string) => host.querySelector<HTMLButtonElement>(`button[aria-label="${name}"]`)!;

  it('sends on Enter, shows the waiting line, shows the reply as text with its line breaks, and cancels when removed', async () => {
    const { store, chat, cloud } = chatFixture();
    act(() => root.render(<ChatPanel chat={store} />));
    expect(text('.chat__empty, .chat__title')).toEqual(['跟我说说吧~', '有什么可以帮你的？']);
    const field = host.querySelector('textarea')!;
    expect(document.activeElement).toBe(field);
    act(() => store.setInput('你好'));
    act(() => void field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    expect([field.disabled, text('.chat-message--thinking'), chat.calls.length]).toEqual([true, ['vu思考中...'], 1]);
    await act(async () => chat.last.answer({ reply: '<b>第一行</b>\n第二行' }));
    expect(host.querySelector('b')).toBeNull();
    expect(text('.chat-message__text')).toEqual(['你好', '<b>第一行</b>\n第二行']);
    expect(document.activeElement).toBe(field);

    act(() => store.setInput('再问'));
    act(() => button('发送').click());
    act(() => root.unmount());
    expect([chat.last.signal?.aborted, cloud.at(-1)]).toEqual([true, 'idle']);
    root = createRoot(host);
  });

  it('shows each card state with its own buttons', async () => {
    const storage = new MemoryStorage();
    const bot = { id: 2, role: 'bot', content: 'r', pendingActions: STATES.map(([state]) => ({ ...ACTION, state, ...(state === 'failed' ? { error: '没有权限' } : {}) })) };
    storage.setItem('pet-chat-convos:u1', JSON.stringify([{ id: 'c', title: 't', updatedAt: 1, messages: [bot] }]));
    storage.setItem('pet-chat-current:u1', 'c');
    const { store, confirm } = chatFixture({ storage });
    act(() => root.render(<ChatPanel chat={store} />));
    // An action stored while executing comes back as failed: its outcome is unknown.
    const shown: string[] = STATES.map(([, foot]) => foot);
    shown[1] = '❌ 执行失败: 未知错误重试';
    expect(text('.action-card__foot')).toEqual(shown);
    act(() => host.querySelectorAll<HTMLButtonElement>('.action-card--failed button')[1].click());
    shown[4] = '执行中…';
    expect(text('.action-card__foot')).toEqual(shown);
    expect(confirm.calls).toHaveLength(1);
  });

  it('lists conversations with messages newest first, selects one, and deletes another without selecting it', () => {
    const storage = new MemoryStorage();
    const convo = (id: string, updatedAt: number, messages: number) => ({
      id, title: id, updatedAt, messages: Array.from({ length: messages }, (_, i) => ({ id: i, role: 'user', content: 'x' })),
    });
    storage.setItem('pet-chat-convos:u1', JSON.stringify([convo('旧', Date.UTC(2026, 0, 2, 12), 2), convo('空', 9e12, 0), convo('新', Date.UTC(2026, 5, 30, 12), 3)]));
    const { store, state } = chatFixture({ storage });
    act(() => root.render(<ChatPanel chat={store} />));
    act(() => button('历史对话').click());
    expect(text('.chat-history__open')).toEqual(['新3 条 · 2026/6/30', '旧2 条 · 2026/1/2']);
    act(() => host.querySelectorAll<HTMLButtonElement>('button[aria-label="删除"]')[0].click());
    expect([state().conversations.map((c) => c.id), state().view]).toEqual([['旧', '空'], 'history']);
    act(() => host.querySelector<HTMLButtonElement>('.chat-history__open')!.click());
    expect([state().currentId, text('.chat__title')]).toEqual(['旧', ['旧']]);
    act(() => button('历史对话').click());
    act(() => host.querySelector<HTMLButtonElement>('button[aria-label="删除"]')!.click());
    expect(text('.chat__empty')).toEqual(['暂无历史对话']);
  });
});
