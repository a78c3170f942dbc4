import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import {
  BUILT_PAGE, capturePixels, emitHostEvent, hostCalls, installFakeHost, recordWebGLActivity, seedLocalStorage, signedInStorage,
  SIGNED_IN_REPLIES,
} from './harness';

const VIEW = { width: 900, height: 600 };
const PET = { size: 220, right: 48, bottom: 48 };
const petBox = { x: VIEW.width - PET.right - PET.size, y: VIEW.height - PET.bottom - PET.size, width: PET.size, height: PET.size };

const session = useBrowserOn(BUILT_PAGE);
let page: Page;

afterEach(async () => {
  await page?.close();
});

async function openApp(): Promise<{ lines: string[] }> {
  page = await session.browser.newPage({ viewport: VIEW });
  const lines: string[] = [];
  page.on('console', (message) => lines.push(message.text()));
  await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, signedInStorage({ x: petBox.x, y: petBox.y }));
  await recordWebGLActivity(page);
  await page.goto(session.site.url);
  await page.waitForFunction(() => (window as unknown as { __glClears: number[] }).__glClears.length >= 2, null, { timeout: 15_000 });
  return { lines };
}

/** Opaque-ish pixels inside a box given in the pet's world units, mapped as the renderer fits the camera. */
async function inkInWorldBox(bounds: number[], box: { x0: number; x1: number; y0: number; y1: number }) {
  const [bx, by, bw, bh] = bounds;
  const k = Math.min(PET.size / (bw + 160), PET.size / (bh + 160));
  const toX = (wx: number) => Math.round(PET.size / 2 + (wx - (bx + bw / 2)) * k);
  const toY = (wy: number) => Math.round(PET.size / 2 - (wy - (by + bh / 2)) * k);
  const shot = await capturePixels(page, petBox);
  let ink = 0;
  for (let y = toY(box.y1); y < toY(box.y0); y++) for (let x = toX(box.x0); x < toX(box.x1); x++) if (shot.alpha(x, y) > 64) ink++;
  return ink;
}

describe('the page shows vu', () => {
  it('near the bottom right, with nothing drawn anywhere else', async () => {
    const { lines } = await openApp();
    const shot = await capturePixels(page, { x: 0, y: 0, ...VIEW });
    let outside = 0, inside = 0;
    for (let y = 0; y < VIEW.height; y++) {
      for (let x = 0; x < VIEW.width; x++) {
        const within = x >= petBox.x && x < petBox.x + PET.size && y >= petBox.y && y < petBox.y + PET.size;
        if (shot.alpha(x, y) === 0) continue;
        if (within) inside++;
        else outside++;
      }
    }
    expect(outside).toBe(0);
    expect(inside).toBeGreaterThan(0.15 * PET.size * PET.size);
    expect(lines.some((l) => l.startsWith('Spine ready:'))).toBe(true);
    expect(lines).toContain('input monitor connected');
    expect((await hostCalls(page)).map((c) => c.name)).toContain('event:listen');
  });

  it('falls asleep when the host reports a long idle time: "z"s drift up above its right ear', async () => {
    const { lines } = await openApp();
    const logged = lines.find((l) => l.startsWith('Skeleton bounds:'))!;
    const bounds = [...logged.matchAll(/-?\d+(\.\d+)?/g)].map((m) => Number(m[0]));
    const aboveRightEar = { x0: 101, x1: 227, y0: 378, y1: 440 };
    expect(await inkInWorldBox(bounds, aboveRightEar)).toBe(0);
    await expect.poll(() => lines.includes('input monitor connected')).toBe(true);
    await emitHostEvent(page, 'input-activity', { isTyping: false, isClicking: false, idleSeconds: 400 });
    await page.waitForTimeout(2500);
    expect(await inkInWorldBox(bounds, aboveRightEar)).toBeGreaterThan(10);
  });
});
