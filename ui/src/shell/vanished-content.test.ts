import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { REPAINT_QUIET_MS, repaintAfterVanishedContent } from './vanished-content';

const timers = {
  setTimeout: (callback: () => void, ms: number) => setTimeout(callback, ms),
  clearTimeout: (handle: unknown) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

describe('repaint after vanished content', () => {
  let root: HTMLElement;
  let repaint: ReturnType<typeof vi.fn<() => void>>;
  let stop: () => void;

  beforeEach(async () => {
    vi.useFakeTimers();
    root = document.createElement('div');
    root.innerHTML = '<section class="panel"><p>任务</p></section><span class="typed">早</span>';
    document.body.append(root);
    repaint = vi.fn<() => void>();
    stop = repaintAfterVanishedContent({ root, repaint, timers });
    await vi.advanceTimersByTimeAsync(REPAINT_QUIET_MS);
    expect(repaint).toHaveBeenCalledTimes(1); // for what the page before a reload left
    repaint.mockClear();
  });

  afterEach(() => {
    stop();
    root.remove();
    vi.useRealTimers();
  });

  const settle = async (ms = REPAINT_QUIET_MS) => vi.advanceTimersByTimeAsync(ms);

  it.each([
    ['an element leaves', () => root.querySelector('.panel')!.remove(), 1],
    ['a transition ends', () => root.querySelector('p')!.dispatchEvent(new Event('transitionend', { bubbles: true })), 1],
    ['an animation ends', () => root.querySelector('p')!.dispatchEvent(new Event('animationend', { bubbles: true })), 1],
    ['a panel scrolls', () => root.querySelector('.panel')!.dispatchEvent(new Event('scroll')), 1],
    ['text is typed', () => (root.querySelector('.typed')!.textContent = '早上好'), 0],
    ['an element arrives', () => root.append(document.createElement('aside')), 0],
  ])('%s: %i repaint once the page is quiet', async (_, change, repaints) => {
    change();
    await settle(REPAINT_QUIET_MS - 1);
    expect(repaint).not.toHaveBeenCalled();
    await settle(1);
    expect(repaint).toHaveBeenCalledTimes(repaints);
  });

  it('a burst of changes asks once, after the last of them', async () => {
    root.querySelector('p')!.remove();
    await settle(100);
    root.querySelector('.panel')!.dispatchEvent(new Event('transitionend', { bubbles: true }));
    await settle(100);
    root.querySelector('.panel')!.remove();
    await settle(REPAINT_QUIET_MS - 1);
    expect(repaint).not.toHaveBeenCalled();
    await settle(1);
    expect(repaint).toHaveBeenCalledTimes(1);
  });

  it('asks nothing once stopped, also for a change already waiting', async () => {
    root.querySelector('.panel')!.remove();
    await settle(10);
    stop();
    root.querySelector('.typed')!.remove();
    await settle(REPAINT_QUIET_MS * 2);
    expect(repaint).not.toHaveBeenCalled();
  });
});
