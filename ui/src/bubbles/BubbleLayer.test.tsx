import { act, Profiler } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runPetFrameTasks, setPetDrawing } from '../shared/pet-frame';
import { sendThoughtCloud } from '../shared/signals';
import { useConfirmBubbleStore } from './confirm-bubble-store';
import { useNoticeQueue } from '../shared/stores/notice-queue';
import { useUserStore } from '../shared/stores/user-store';
import { BubbleLayer } from './BubbleLayer';
import { startConfirmButtons } from './confirm/confirm-buttons';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLElement;
let texts = 0;
const unique = (text: string) => `${text}#${++texts}`;

function mount(fullPetShown = true) {
  act(() => root.render(<BubbleLayer fullPetShown={fullPetShown} />));
}
const run = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const $ = (selector: string) => host.querySelector<HTMLElement>(selector);
const announced = () => [...host.querySelectorAll('[aria-live="polite"]')].map((region) => region.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  useNoticeQueue.setState({ current: null, queue: [] });
  useConfirmBubbleStore.setState({ bubble: null });
  useUserStore.setState({ user: { id: 'u-1', name: '王浩' } });
});
afterEach(() => {
  setPetDrawing(false);
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('bubble layer', () => {
  it('types a notice as text, keeps its line breaks, and announces it whole once', () => {
    mount();
    const text = unique('<img src=x onerror=alert(1)>\n第二行');
    act(() => useNoticeQueue.getState().push(text, 'warn'));
    run(45 * 3);
    const bubble = $('.speech-bubble')!;
    const typed = () => $('.speech-bubble__typed')!.textContent;
    expect(bubble.className).toContain('speech-bubble--warn');
    expect(typed()).toBe('<im');
    expect($('.speech-bubble__rest')!.textContent).toBe(text.slice(3));
    expect($('.speech-bubble .typing-cursor')).not.toBeNull();
    expect(host.querySelector('img')).toBeNull();
    expect(announced()).toEqual([text, '']);
    run(45 * 40);
    expect(typed()).toBe(text);
    expect($('.speech-bubble__rest')).toBeNull();
    expect($('.speech-bubble .typing-cursor')).toBeNull();
    expect(bubble.getAttribute('aria-hidden')).toBe('true');
    run(8000);
    expect($('.speech-bubble')).toBeNull();
  });

  it('types into one text node, blinking the cursor every 500 ms, without a render per character', () => {
    let renders = 0;
    act(() => root.render(<Profiler id="bubbles" onRender={() => void renders++}><BubbleLayer fullPetShown /></Profiler>));
    const text = unique('一二三四五六七八九十'.repeat(4));
    act(() => useNoticeQueue.getState().push(text));
    run(45);
    const typed = $('.speech-bubble__typed')!.firstChild!;
    const cursorOff = () => $('.speech-bubble .typing-cursor')!.classList.contains('is-off');
    const rendersTyping = renders;
    const seen: [string, boolean][] = [];
    for (const revealed of [11, 12, 22, 23]) {
      run(45 * revealed - 45 * [...typed.textContent!].length);
      seen.push([typed.textContent!, cursorOff()]);
    }
    expect(seen).toEqual([
      [text.slice(0, 11), false],
      [text.slice(0, 12), true],
      [text.slice(0, 22), true],
      [text.slice(0, 23), false],
    ]);
    expect($('.speech-bubble__typed')!.firstChild).toBe(typed);
    expect($('.speech-bubble__rest')!.textContent).toBe(text.slice(23));
    expect(renders).toBe(rendersTyping);
  });

  it('types the thought cloud into one text node without a render per character, then steps its ellipsis', () => {
    vi.spyOn(Math, 'random').mockReturnValue(0);
    let renders = 0;
    act(() => root.render(<Profiler id="bubbles" onRender={() => void renders++}><BubbleLayer fullPetShown /></Profiler>));
    act(() => sendThoughtCloud('answering'));
    run(55);
    const typed = $('.thought-cloud__typed')!.firstChild!;
    const rendersTyping = renders;
    const seen: [string, string][] = [];
    for (const steps of [1, 4, 2]) {
      run(55 * steps);
      seen.push([typed.textContent!, $('.thought-cloud__rest')!.textContent!]);
    }
    expect(seen).toEqual([
      ['vu', '在努力回答你！'],
      ['vu在努力回', '答你！'],
      ['vu在努力回答你', '！'],
    ]);
    expect($('.thought-cloud__typed')!.firstChild).toBe(typed);
    expect(renders).toBe(rendersTyping);
    run(55);
    expect($('.thought-cloud')!.textContent).toBe('vu在努力回答你！');
    expect($('.thought-cloud .typing-cursor')).toBeNull();
    run(375 * 3);
    expect($('.thought-cloud')!.textContent).toBe('vu在努力回答你！...');
    run(375);
    expect($('.thought-cloud')!.textContent).toBe('vu在努力回答你！');
  });

  it("writes the characters due by the pet's next drawn frame in that frame, and at once when the pet stops drawing", () => {
    mount();
    setPetDrawing(true);
    const text = unique('一二三四五六七八九十');
    act(() => useNoticeQueue.getState().push(text));
    const typed = () => $('.speech-bubble__typed')!.textContent;
    run(45 * 3);
    expect(typed()).toBe('');
    runPetFrameTasks();
    expect(typed()).toBe(text.slice(0, 3));
    run(45);
    runPetFrameTasks();
    runPetFrameTasks();
    expect(typed()).toBe(text.slice(0, 4));
    run(45 * 2);
    act(() => setPetDrawing(false));
    expect(typed()).toBe(text.slice(0, 6));
    run(45);
    expect(typed()).toBe(text.slice(0, 7));
  });

  it('keeps a notice waiting while the full pet is not shown, and the thought cloud hidden behind a notice', () => {
    mount(false);
    act(() => sendThoughtCloud('answering'));
    const text = unique('有新任务');
    act(() => useNoticeQueue.getState().push(text));
    run(20_000);
    expect($('.speech-bubble')).toBeNull();
    expect($('.thought-cloud')).toBeNull();
    mount(true);
    expect($('.speech-bubble')).not.toBeNull();
    expect($('.thought-cloud')).toBeNull();
    run(8000);
    expect(useNoticeQueue.getState().current).toBeNull();
    expect($('.thought-cloud')).not.toBeNull();
    act(() => sendThoughtCloud('idle'));
    expect($('.thought-cloud')).toBeNull();
  });

  it.each([
    ['pending', {}, '开工吗？', ['✓ 立即开工', '⏰ 稍后再说']],
    ['pending', { confirmLabel: '好', cancelLabel: '不' }, '开工吗？', ['好', '不']],
    ['executing', {}, '处理中…', []],
    ['done', {}, '✅ 已开始！', []],
    ['done', { successText: '<b>开工</b>' }, '<b>开工</b>', []],
    ['failed', { error: '' }, '❌ 操作失败：未知错误', ['🔄 重试', '✕ 关闭']],
    ['failed', { error: 'API 500: boom' }, '❌ 操作失败：API 500: boom', ['🔄 重试', '✕ 关闭']],
  ] as const)('shows a %s question (%o) with its text and buttons', (state, extra, text, buttons) => {
    mount();
    act(() => {
      useConfirmBubbleStore.getState().show({ id: 'q', text: '开工吗？', pendingAction: { toolName: 't', args: {} }, ...extra });
      useConfirmBubbleStore.getState().patch({ state, ...extra });
    });
    expect($('.confirm-bubble__text')!.textContent).toBe(text);
    expect([...host.querySelectorAll('.confirm-bubble button')].map((b) => b.textContent)).toEqual(buttons);
    expect(host.querySelector('b')).toBeNull();
    expect(announced()).toEqual(['', text]);
  });

  it('sends the action on the primary button through the page-wide buttons, which outlive the view', async () => {
    const post = vi.fn(() => new Promise<unknown>(() => {}));
    const stop = startConfirmButtons({ store: useConfirmBubbleStore, userId: () => 'u-1', post, refreshTasks: () => {} });
    mount();
    act(() => useConfirmBubbleStore.getState().show({ id: 'q', text: '开工吗？', pendingAction: { toolName: 't', args: {} } }));
    act(() => host.querySelector<HTMLButtonElement>('.confirm-bubble__primary')!.click());
    expect(post).toHaveBeenCalledTimes(1);
    expect($('.confirm-bubble__text')!.textContent).toBe('处理中…');
    expect(host.querySelectorAll('.confirm-bubble button')).toHaveLength(0);
    stop();
  });

  it('closes a question on the secondary button', () => {
    mount();
    act(() => useConfirmBubbleStore.getState().show({ id: 'q', text: '开工吗？', pendingAction: { toolName: 't', args: {} } }));
    act(() => host.querySelector<HTMLButtonElement>('.confirm-bubble__secondary')!.click());
    expect(useConfirmBubbleStore.getState().bubble).toBeNull();
  });
});
