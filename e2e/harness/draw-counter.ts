// Counts, in the page, the frame callbacks it asks for and the WebGL draws it
// makes, to tell a pet that animates from one that stands still or is hidden.
import type { PageDriver } from './webdriver';

export interface DrawCount {
  frames: number;
  draws: number;
}

/** From now on until the page reloads; a second call changes nothing. */
export function countDraws(page: PageDriver): Promise<void> {
  return page.execute(`
    const w = window;
    if (w.__e2eDraws) return;
    const count = (w.__e2eDraws = { frames: 0, draws: 0 });
    const raf = w.requestAnimationFrame.bind(w);
    w.requestAnimationFrame = (callback) => raf((t) => { count.frames++; callback(t); });
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const name of ['drawArrays', 'drawElements']) {
        const draw = proto[name];
        proto[name] = function (...args) { count.draws++; return draw.apply(this, args); };
      }
    }`);
}

/** The counts since the last call (or since counting started), and starts again from zero. */
export function takeDrawCount(page: PageDriver): Promise<DrawCount> {
  return page.execute(`const count = window.__e2eDraws; const copy = { ...count }; count.frames = 0; count.draws = 0; return copy;`);
}
