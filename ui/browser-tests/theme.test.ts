import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useBrowserOn } from './browser-session';
import { BUILT_PAGE, installFakeHost, seedLocalStorage } from './harness';


/** Computed value of a CSS property set to `value` on a fresh element. */
function computed(page: Page, property: string, value: string): Promise<string> {
  return page.evaluate(
    ([name, text]) => {
      const probe = document.createElement('div');
      probe.style.setProperty(name, text);
      document.body.append(probe);
      const result = getComputedStyle(probe).getPropertyValue(name);
      probe.remove();
      return result;
    },
    [property, value] as const,
  );
}

/** The numbers of a computed oklch() colour: lightness, chroma, hue and alpha. */
function oklch(text: string): number[] {
  const match = /^oklch\(([\d.]+) ([\d.]+) ([\d.]+)(?: \/ ([\d.]+))?\)$/.exec(text);
  if (!match) throw new Error(`not an oklch colour: ${text}`);
  return [Number(match[1]), Number(match[2]), Number(match[3]), Number(match[4] ?? 1)];
}

describe('visual theme in a real browser', () => {
  const session = useBrowserOn(BUILT_PAGE);

  async function open(savedTheme?: string): Promise<Page> {
    const page = await session.browser.newPage({ viewport: { width: 800, height: 600 } });
    await installFakeHost(page);
    if (savedTheme) await seedLocalStorage(page, { 'pet-theme': savedTheme });
    await page.goto(session.site.url);
    return page;
  }

  it('fills the window with a transparent page, body and root that no rule can colour', async () => {
    const page = await open();
    const look = await page.evaluate(() => {
      const style = document.createElement('style');
      style.textContent = 'body, #root { background: red; }';
      document.head.append(style);
      return ['html', 'body', '#root'].map((selector) => {
        const element = document.querySelector(selector)!;
        const { width, height } = element.getBoundingClientRect();
        const css = getComputedStyle(element);
        return { selector, width, height, background: css.backgroundColor, margin: css.margin, sizing: css.boxSizing };
      });
    });
    for (const part of look) {
      expect(part).toEqual({
        selector: part.selector,
        width: 800,
        height: 600,
        background: 'rgba(0, 0, 0, 0)',
        margin: '0px',
        sizing: 'border-box',
      });
    }
    await page.close();
  });

  it('starts in the dark palette when pet-theme is dark, before the first view', async () => {
    const page = await open('dark');
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    expect(await computed(page, 'background-color', 'var(--bg-panel)')).toBe('rgba(15, 23, 42, 0.95)');
    expect(await computed(page, 'color', 'var(--text-primary)')).toBe('rgb(241, 245, 249)');
    await page.close();
  });

  it('switches every palette value at once with the root attribute and keeps the shared ones', async () => {
    const page = await open();
    const palette = () =>
      Promise.all([
        computed(page, 'background-color', 'var(--bg-panel)'),
        computed(page, 'color', 'var(--text-primary)'),
        computed(page, 'color', 'var(--accent)'),
        computed(page, 'box-shadow', 'var(--shadow-md)'),
        computed(page, 'color', 'var(--danger)'),
        computed(page, 'padding', 'var(--sp-3)'),
      ]);
    expect(await palette()).toEqual([
      'rgba(248, 250, 253, 0.95)',
      'rgb(30, 41, 59)',
      'rgb(65, 76, 212)',
      'rgba(0, 0, 0, 0.1) 0px 4px 12px 0px, rgba(0, 0, 0, 0.06) 0px 1px 3px 0px',
      'rgb(220, 38, 38)',
      '12px',
    ]);
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    expect(await palette()).toEqual([
      'rgba(15, 23, 42, 0.95)',
      'rgb(241, 245, 249)',
      'rgb(149, 169, 255)',
      'rgba(0, 0, 0, 0.4) 0px 4px 12px 0px',
      'rgb(220, 38, 38)',
      '12px',
    ]);
    await page.close();
  });

  it.each([
    ['light', -0.08, [0.1, 0.25, 0.25, 0.28]],
    ['dark', 0.06, [0.14, 0.3, 0.3, 0.3]],
  ] as const)('derives the %s accent companions from the accent in OKLCH', async (theme, lightnessStep, alphas) => {
    const page = await open(theme === 'dark' ? 'dark' : undefined);
    const accent = oklch(await computed(page, 'color', 'oklch(from var(--accent) l c h)'));
    const hover = oklch(await computed(page, 'color', 'var(--accent-hover)'));
    expect(hover[0] - accent[0]).toBeCloseTo(lightnessStep, 3);
    expect(hover.slice(1, 3)).toEqual(accent.slice(1, 3));
    const companions = await Promise.all([
      computed(page, 'color', 'var(--accent-dim)'),
      computed(page, 'color', 'var(--accent-glow)'),
      computed(page, 'color', 'var(--border-accent)'),
      computed(page, 'box-shadow', 'var(--ring-focus)').then((shadow) => shadow.replace(/ 0px.*$/, '')),
    ]);
    expect(companions.map((colour) => oklch(colour)[3])).toEqual(alphas);
    await page.close();
  });

  it.each([
    ['light', 'rgb(65, 76, 212)'],
    ['dark', 'rgb(149, 169, 255)'],
  ] as const)('marks keyboard focus in the %s palette with a 2 px solid accent outline, 2 px off, beside the ring', async (theme, accent) => {
    const page = await open(theme === 'dark' ? 'dark' : undefined);
    await page.evaluate(() => {
      document.body.append(document.createElement('button'));
    });
    await page.keyboard.press('Tab');
    const look = await page.evaluate(() => {
      const css = getComputedStyle(document.activeElement!);
      return [css.outlineStyle, css.outlineWidth, css.outlineColor, css.outlineOffset];
    });
    expect(look).toEqual(['solid', '2px', accent, '2px']);
    await page.close();
  });

  it('shortens every transition and animation to one 0.01 ms run under reduced motion', async () => {
    const page = await session.browser.newPage();
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await installFakeHost(page);
    await page.goto(session.site.url);
    const timing = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.transition = 'opacity 2s';
      probe.style.animation = 'spin 3s infinite';
      document.body.append(probe);
      const css = getComputedStyle(probe);
      return [css.transitionDuration, css.animationDuration, css.animationIterationCount, getComputedStyle(document.documentElement).scrollBehavior];
    });
    expect(timing).toEqual(['1e-05s', '1e-05s', '1', 'auto']);
    await page.close();
  });
});
