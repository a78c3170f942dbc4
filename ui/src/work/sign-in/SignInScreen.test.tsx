import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SignInScreen } from './SignInScreen';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('sign-in screen', () => {
  let host: HTMLElement;
  let root: Root;
  beforeEach(() => {
    host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
  });
  afterEach(() => host.remove());

  it('shows its texts, starts the flow on a press, waits disabled, and disposes the flow when removed', () => {
    let setWaiting: (waiting: boolean) => void = () => {};
    const flow = { start: vi.fn(() => setWaiting(true)), dispose: vi.fn() };
    const makeFlow = (onWaiting: (waiting: boolean) => void) => ((setWaiting = onWaiting), flow);
    act(() => root.render(<SignInScreen makeFlow={makeFlow} />));
    const texts = [...host.querySelectorAll('.sign-in__card > *')].map((node) => node.textContent);
    expect(texts).toEqual(['🐾', '欢迎，请用飞书登录', '仅限澄川组飞书账号；登录后我会成为你的专属 PM 助手。', '飞书登录', '无账号请联系管理员添加']);
    const button = host.querySelector('button')!;
    act(() => button.click());
    expect(flow.start).toHaveBeenCalledTimes(1);
    expect([button.disabled, button.textContent]).toEqual([true, '⏳ 等待飞书授权...']);
    act(() => setWaiting(false));
    expect([button.disabled, button.textContent]).toEqual([false, '飞书登录']);
    act(() => root.unmount());
    expect(flow.dispose).toHaveBeenCalledTimes(1);
  });
});
