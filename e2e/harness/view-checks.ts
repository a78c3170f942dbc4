// What a view of the page must hold whatever the server sent, read in the
// page through WebDriver: the faults a hostile answer shows up as.
import type { PageDriver } from './webdriver';

/**
 * Starts recording uncaught errors, unhandled rejections and policy
 * violations in the page, and the last click rectangle and pass-through mode
 * the host accepted (read from the page's calls and their answers).
 */
export function recordPageFaults(page: PageDriver): Promise<void> {
  return page.execute(`
    const handler = window.webkit.messageHandlers.plumwick;
    const send = handler.postMessage.bind(handler);
    handler.postMessage = (text) => {
      const reply = send(text);
      const { name, args } = JSON.parse(text);
      if (name === 'update_pet_bounds') reply.then(() => (window.__acceptedBounds = args), () => {});
      if (name === 'set_passthrough_mode') reply.then(() => (window.__acceptedMode = args.mode), () => {});
      return reply;
    };
    const faults = (window.__hostileFaults = []);
    addEventListener('error', (event) => faults.push('error: ' + event.message));
    addEventListener('unhandledrejection', (event) => faults.push('rejection: ' + String(event.reason && event.reason.message || event.reason)));
    document.addEventListener('securitypolicyviolation', (event) => faults.push('policy: ' + event.effectiveDirective + ' ' + event.blockedURI));
    // The page reports its rectangle again on a resize: seen now, not only at the next change.
    dispatchEvent(new Event('resize'));`);
}

/**
 * The faults of what the page shows now: recorded errors, words that mean a
 * value went unformatted, elements outside their panel and not in a clipping
 * area, sideways scrolling, bubbles wider than 260 px, what takes clicks
 * outside the rectangle the host accepted (while only that rectangle takes
 * clicks), right-to-left text not isolated from what follows it, and a shown
 * error boundary.
 */
export function viewFaults(page: PageDriver): Promise<string[]> {
  return page.execute(`
    const faults = [...(window.__hostileFaults || [])];
    window.__hostileFaults = [];
    const visibleText = document.body.innerText;
    const shown = (at) => visibleText.slice(Math.max(0, at - 30), at + 30).replace(/\\s+/g, ' ');
    for (const word of /(?:^|[^A-Za-z])(NaN|Infinity|undefined|null)(?![A-Za-z])|\\[object Object\\]/g[Symbol.matchAll](visibleText))
      faults.push('shows "' + (word[1] || word[0]) + '": ' + shown(word.index));
    const clips = (el) => ['hidden', 'auto', 'scroll', 'clip'].includes(getComputedStyle(el).overflowX);
    const describe = (el) => el.tagName.toLowerCase() + (el.className && typeof el.className === 'string' ? '.' + el.className.split(' ')[0] : '');
    for (const panel of document.querySelectorAll('[data-testid="panel"]')) {
      const box = panel.getBoundingClientRect();
      for (const scroller of [panel, ...panel.querySelectorAll('*')]) {
        const style = getComputedStyle(scroller);
        if (['auto', 'scroll'].includes(style.overflowX) && scroller.scrollWidth > scroller.clientWidth + 1) {
          const edge = scroller.getBoundingClientRect().right;
          const widest = [...scroller.querySelectorAll('*')].filter((el) => el.getBoundingClientRect().right > edge + 1);
          faults.push('scrolls sideways: ' + describe(scroller) + ' ' + scroller.scrollWidth + ' > ' + scroller.clientWidth + ' (' + widest.slice(0, 3).map(describe).join(', ') + ')');
        }
      }
      for (const el of panel.querySelectorAll('*')) {
        const r = el.getBoundingClientRect();
        if (r.width === 0 && r.height === 0) continue;
        let clipped = false;
        for (let up = el.parentElement; up && up !== panel; up = up.parentElement) if (clips(up)) { clipped = true; break; }
        if (clipped) continue;
        if (r.left < box.left - 1 || r.right > box.right + 1 || r.top < box.top - 1 || r.bottom > box.bottom + 1)
          faults.push('outside its panel: ' + describe(el) + ' ' + Math.round(r.left) + '..' + Math.round(r.right) + ' in ' + Math.round(box.left) + '..' + Math.round(box.right));
      }
    }
    for (const bubble of document.querySelectorAll('.speech-bubble, .confirm-bubble, .thought-cloud')) {
      const width = bubble.getBoundingClientRect().width;
      if (width > 260.5) faults.push('bubble wider than 260 px: ' + describe(bubble) + ' ' + Math.round(width));
    }
    const accepted = window.__acceptedBounds;
    // Signed in and not held back, the page asks for mode 1 (only the rectangle
    // takes clicks); a mode asked before recording began is not seen here.
    if (accepted && window.__acceptedMode !== 0 && window.__acceptedMode !== 2) {
      const ratio = window.devicePixelRatio || 1;
      const area = { left: accepted.x / ratio, top: accepted.y / ratio, right: (accepted.x + accepted.w) / ratio, bottom: (accepted.y + accepted.h) / ratio };
      const clickable = 'button, a[href], input, textarea, select, summary, [role="button"], [role="tab"], [role="menuitem"], [tabindex]:not([tabindex="-1"])';
      for (const el of document.body.querySelectorAll('*')) {
        const style = getComputedStyle(el);
        if (!(el.matches(clickable) || style.cursor === 'pointer') || el.disabled || style.pointerEvents === 'none' || style.visibility !== 'visible') continue;
        // What can be clicked is the part its clipping ancestors leave visible.
        const r = el.getBoundingClientRect();
        let seen = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) {
          if (getComputedStyle(up).overflow === 'visible') continue;
          const c = up.getBoundingClientRect();
          seen = { left: Math.max(seen.left, c.left), top: Math.max(seen.top, c.top), right: Math.min(seen.right, c.right), bottom: Math.min(seen.bottom, c.bottom) };
        }
        if (seen.right - seen.left < 1 || seen.bottom - seen.top < 1) continue;
        if (seen.left < area.left - 1 || seen.top < area.top - 1 || seen.right > area.right + 1 || seen.bottom > area.bottom + 1)
          faults.push('takes clicks outside the reported rectangle: ' + describe(el) + ' ' + [seen.left, seen.top, seen.right, seen.bottom].map(Math.round).join(',') + ' not in ' + [area.left, area.top, area.right, area.bottom].map(Math.round).join(','));
      }
    }
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!/[\\u202E\\u0590-\\u08FF]/.test(node.data)) continue;
      let isolated = false;
      for (let up = node.parentElement; up && up !== document.body; up = up.parentElement) {
        const box = up.getBoundingClientRect();
        if (box.width <= 1 && box.height <= 1) isolated = true; // read by screen readers, never drawn
      }
      for (let up = node.parentElement; up && up !== document.body; up = up.parentElement) {
        const bidi = getComputedStyle(up).unicodeBidi;
        if (up.tagName === 'BDI' || bidi === 'isolate' || bidi === 'plaintext' || bidi === 'isolate-override' || up.tagName === 'TEXTAREA' || up.tagName === 'INPUT') { isolated = true; break; }
      }
      if (!isolated) faults.push('right-to-left text not isolated in ' + describe(node.parentElement));
    }
    if (document.querySelector('[data-testid="panel-error"]')) faults.push('an error boundary is shown');
    return [...new Set(faults)];`);
}
