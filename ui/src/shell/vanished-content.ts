// Asks the host to draw the page afresh once an area of it turned transparent:
// an element left the page (a panel, a menu, a bubble, the sign-in screen) or
// a transition or animation ended (the mode bar faded, the mini tab shrank),
// or a panel scrolled (its see-through background showed the text that was
// there before); and once at start, for what the page before a reload showed.
// WebKitGTK without DMA-BUF lays each page update over the last one, so such
// an area would keep its old pixels. Changes come in bursts (a panel leaves
// with its children, a fade ends on several elements): one repaint follows
// once the page has been quiet for `quietMs`.
import type { Timers } from './press-recogniser';

export const REPAINT_QUIET_MS = 150;

export interface VanishedContentDeps {
  root: Node;
  repaint(): void;
  timers: Timers;
  quietMs?: number;
}

const removesAnElement = (mutation: MutationRecord) =>
  [...mutation.removedNodes].some((node) => node.nodeType === Node.ELEMENT_NODE);

export function repaintAfterVanishedContent({ root, repaint, timers, quietMs = REPAINT_QUIET_MS }: VanishedContentDeps): () => void {
  let pending: unknown = null;
  const schedule = () => {
    if (pending !== null) timers.clearTimeout(pending);
    pending = timers.setTimeout(() => {
      pending = null;
      repaint();
    }, quietMs);
  };

  const observer = new MutationObserver((mutations) => {
    if (mutations.some(removesAnElement)) schedule();
  });
  observer.observe(root, { childList: true, subtree: true });
  // Scrolls do not bubble: heard on the way down.
  const events = ['transitionend', 'animationend', 'scroll'] as const;
  for (const event of events) root.addEventListener(event, schedule, true);
  schedule();

  return () => {
    observer.disconnect();
    for (const event of events) root.removeEventListener(event, schedule, true);
    if (pending !== null) timers.clearTimeout(pending);
  };
}
