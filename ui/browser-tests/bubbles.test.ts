// The pet's bubbles and tones in the built page in Chromium.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import { BUILT_PAGE, installFakeHost, seedLocalStorage, SIGNED_IN_REPLIES, signedInStorage } from './harness';

const SAMPLE_RATE = 48000;
/** The pet's place in the 900 by 600 page, room above it for the bubbles. */
const PET = { x: 340, y: 330 };

const session = useBrowserOn(BUILT_PAGE);
let page: Page;

afterEach(async () => {
  await page?.close();
});

interface OpenOptions {
  theme?: 'light' | 'dark';
  pet?: { x: number; y: number };
  reducedMotion?: boolean;
  /** Replace the page's audio output by an offline one of this many seconds, rendered on demand. */
  offlineAudioSeconds?: number;
}

async function openApp(options: OpenOptions = {}): Promise<void> {
  page = await session.browser.newPage({ viewport: { width: 900, height: 600 } });
  // The bubbles show over the full pet, which only a signed-in user sees.
  await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, signedInStorage(options.pet ?? PET, { 'pet-theme': options.theme ?? 'light' }));
  if (options.reducedMotion) await page.emulateMedia({ reducedMotion: 'reduce' });
  if (options.offlineAudioSeconds) {
    await page.addInitScript(
      ([seconds, rate]) => {
        const outputs: OfflineAudioContext[] = [];
        (window as unknown as { __audioOutputs: OfflineAudioContext[] }).__audioOutputs = outputs;
        (window as unknown as { AudioContext: unknown }).AudioContext = class extends OfflineAudioContext {
          constructor() {
            super(1, Math.round(seconds * rate), rate);
            outputs.push(this);
          }
        };
      },
      [options.offlineAudioSeconds, SAMPLE_RATE] as const,
    );
  }
  await page.goto(session.site.url);
  await page.waitForFunction(() => '__plumwickPet' in window, null, { timeout: 5000 });
}

const push = (text: string, type = 'info') =>
  page.evaluate(([t, k]) => (window as any).__plumwickPet.notices.getState().push(t, k), [text, type] as const);

const ask = (request: Record<string, unknown>) =>
  page.evaluate((r) => (window as any).__plumwickPet.confirm.getState().show(r), request);

const box = (selector: string) => page.locator(selector).boundingBox();

/** Renders the page's one audio output and returns its samples. */
async function renderAudio(): Promise<number[]> {
  return page.evaluate(async () => {
    const [output] = (window as unknown as { __audioOutputs: OfflineAudioContext[] }).__audioOutputs;
    const buffer = await output.startRendering();
    return Array.from(buffer.getChannelData(0));
  });
}

/** Frequency from zero crossings between two times (s). */
function frequency(samples: number[], from: number, to: number): number {
  let crossings = 0;
  for (let i = Math.round(from * SAMPLE_RATE) + 1; i < to * SAMPLE_RATE; i++) if (samples[i - 1] < 0 !== samples[i] < 0) crossings++;
  return crossings / 2 / (to - from);
}

const peak = (samples: number[]) => samples.reduce((max, s) => Math.max(max, Math.abs(s)), 0);

describe('tones', () => {
  it('plays a success notice as 800, 1000 and 1200 Hz in turn, 0.36 s in all', async () => {
    await openApp({ offlineAudioSeconds: 0.6 });
    await push('成功', 'success');
    const samples = await renderAudio();
    const measured = [0, 0.12, 0.24].map((start) => frequency(samples, start + 0.01, start + 0.09));
    expect(measured.map((hz) => Math.round(hz / 25) * 25)).toEqual([800, 1000, 1200]);
    let last = samples.length - 1;
    while (last > 0 && Math.abs(samples[last]) <= 1e-3) last--;
    const lastAudible = last / SAMPLE_RATE;
    expect(lastAudible).toBeGreaterThan(0.3);
    expect(lastAudible).toBeLessThanOrEqual(0.36);
    expect(peak(samples)).toBeGreaterThan(0.2);
    expect(peak(samples)).toBeLessThanOrEqual(0.26);
  });

  it('holds a burst of ten notices near one note\'s level, each tone still sounding', async () => {
    await openApp({ offlineAudioSeconds: 0.6 });
    for (let i = 0; i < 10; i++) await push(`任务 ${i}`, 'success');
    const samples = await renderAudio();
    expect(peak(samples)).toBeLessThanOrEqual(0.26);
    expect(Math.round(frequency(samples, 0.13, 0.2) / 25) * 25).toBe(1000);
  });
});

describe('speech bubble look', () => {
  it.each([
    ['light', 'info', 'rgb(65, 76, 212)'],
    ['dark', 'info', 'rgb(149, 169, 255)'],
    ['light', 'warn', 'rgb(217, 119, 6)'],
    ['dark', 'success', 'rgb(22, 163, 74)'],
  ] as const)('in the %s theme a %s notice has the theme colour %s', async (theme, type, colour) => {
    await openApp({ theme });
    await push('你好', type);
    const style = await page.locator('.speech-bubble').evaluate((el) => getComputedStyle(el).borderTopColor);
    expect(style).toBe(colour);
  });

  it('breaks a long unbroken token at 260 px, keeps line breaks, and takes no clicks', async () => {
    await openApp();
    await push('https://example.com/' + 'a'.repeat(120) + '\n第二行');
    await page.waitForFunction(() => !document.querySelector('.speech-bubble .typing-cursor'), null, { timeout: 15_000 });
    const bubble = (await box('.speech-bubble'))!;
    expect(bubble.width).toBeLessThanOrEqual(260);
    expect(await page.locator('.speech-bubble').innerText()).toContain('\n第二行');
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('.speech-bubble') ?? null, [
      bubble.x + bubble.width / 2, bubble.y + bubble.height / 2,
    ] as const);
    expect(hit).toBeNull();
  });

  it('shows a hostile title literally and runs nothing', async () => {
    await openApp();
    await page.evaluate(() => ((window as any).__ran = false));
    const title = '<img src=x onerror="window.__ran = true">';
    await push(title);
    await ask({ id: 'x', text: title, pendingAction: { toolName: 't', args: {} }, confirmLabel: title });
    await page.waitForTimeout(45 * title.length + 300);
    expect(await page.locator('.speech-bubble').innerText()).toBe(title);
    expect(await page.locator('.confirm-bubble__primary').innerText()).toBe(title);
    expect(await page.evaluate(() => [(window as any).__ran, document.querySelectorAll('img').length])).toEqual([false, 0]);
  });

  it('announces each whole text once in a polite live region', async () => {
    await openApp();
    await page.evaluate(() => {
      const region = document.querySelector('.bubble-announcer')!;
      const seen: string[] = ((window as any).__announced = []);
      new MutationObserver(() => seen.push(region.textContent ?? '')).observe(region, { childList: true, subtree: true, characterData: true });
    });
    await push('第一条');
    await push('第二条');
    await page.waitForTimeout(1000);
    expect(await page.evaluate(() => (window as any).__announced)).toEqual(['第一条']);
    expect(await page.locator('.bubble-announcer').first().getAttribute('aria-live')).toBe('polite');
  });

  it('with reduced motion shows texts whole, and nothing blinks, pulses or pops', async () => {
    await openApp({ reducedMotion: true });
    await push('安静地说话');
    await page.evaluate(() => (window as any).__plumwickPet.sendThoughtCloud('answering'));
    await ask({ id: 'q', text: '开工吗？', pendingAction: { toolName: 't', args: {} } });
    await page.evaluate(() => (window as any).__plumwickPet.confirm.getState().patch({ state: 'done' }));
    expect(await page.locator('.speech-bubble').innerText()).toBe('安静地说话');
    // Reduced motion shortens every transition to nothing rather than removing it: let those end.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const running = () => document.querySelector('.bubble-layer')!.getAnimations({ subtree: true }).map((a) => (a as CSSAnimation).animationName ?? 'transition');
    expect(await page.evaluate(running)).toEqual([]);
  });
});

describe('a pet at the window\'s edge', () => {
  it.each([
    ['right', { x: 680, y: 330 }],
    ['left', { x: -40, y: 330 }],
  ])('at the %s edge keeps its bubbles 10 px inside the window, their tails over the pet', async (_, pet) => {
    await openApp({ pet });
    await push('一条足够长的通知，长到气泡有它最宽的宽度，看看它会不会跑到窗口外面去');
    await ask({ id: 'q', text: '开工吗？', pendingAction: { toolName: 't', args: {} } });
    const petCentre = await page.getByTestId('pet-hit-area').evaluate((el) => ((r) => r.x + r.width / 2)(el.getBoundingClientRect()));
    for (const selector of ['.speech-bubble', '.confirm-bubble']) {
      const edges = await page.locator(selector).evaluate((el) => {
        const bubble = el.getBoundingClientRect();
        const tail = parseFloat(getComputedStyle(el, '::after').left);
        return { left: bubble.left, right: bubble.right, tail: bubble.left + parseFloat(getComputedStyle(el).borderLeftWidth) + tail };
      });
      expect(edges.left).toBeGreaterThanOrEqual(10 - 0.5);
      expect(edges.right).toBeLessThanOrEqual(900 - 10 + 0.5);
      expect(Math.abs(edges.tail - petCentre)).toBeLessThanOrEqual(1);
    }
  });
});

describe('confirm-action bubble look', () => {
  const longQuestion = '新任务「' + '整理本周所有模块的接口文档并同步给策划组'.repeat(6) + '」，现在开工吗？';

  it.each([
    ['a short question', '开工吗？'],
    ['a long question', longQuestion],
  ])('keeps its buttons inside the reserved 300 by 160 px area with %s, reachable with Tab', async (_, text) => {
    await openApp();
    await push('有新任务');
    await ask({ id: 'q', text, pendingAction: { toolName: 't', args: {} } });
    const layer = (await box('.bubble-layer'))!;
    const area = { left: layer.x - 150, right: layer.x + 150, top: layer.y - 160, bottom: layer.y };
    const bubble = (await box('.confirm-bubble'))!;
    expect(bubble.y + bubble.height).toBeCloseTo(area.bottom, 0);
    expect(bubble.width).toBeLessThanOrEqual(280);
    for (const button of await page.locator('.confirm-bubble button').all()) {
      const b = (await button.boundingBox())!;
      expect(b.x).toBeGreaterThanOrEqual(area.left);
      expect(b.x + b.width).toBeLessThanOrEqual(area.right);
      expect(b.y).toBeGreaterThanOrEqual(area.top);
      expect(b.y + b.height).toBeLessThanOrEqual(area.bottom);
    }
    const z = await page.evaluate(() => document.elementFromPoint(
      ...((r) => [r.x + r.width / 2, r.bottom - 4] as const)(document.querySelector('.confirm-bubble')!.getBoundingClientRect()),
    )?.closest('.confirm-bubble') !== null);
    expect(z).toBe(true);
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('✓ 立即开工');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    expect(await page.evaluate(() => (window as any).__plumwickPet.confirm.getState().bubble)).toBeNull();
  });
});
