// Screenshots of the transparent page laid over a white and a black desktop,
// as a person would see the pet over a light or a dark window.
import { mkdir, writeFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { PNG } from 'pngjs';
import { SCREENSHOTS } from '../browser-session';
import { DESKTOPS } from './contrast';

/** Writes `<name>-over-white.png` and `<name>-over-black.png` under build/screenshots/<folder>. */
export async function shootOverDesktops(page: Page, folder: string, name: string): Promise<void> {
  const image = PNG.sync.read(await page.screenshot({ omitBackground: true }));
  await mkdir(`${SCREENSHOTS}${folder}`, { recursive: true });
  for (const [desktop, [r, g, b]] of Object.entries(DESKTOPS)) {
    const out = new PNG({ width: image.width, height: image.height });
    for (let i = 0; i < image.data.length; i += 4) {
      const alpha = image.data[i + 3] / 255;
      out.data[i] = image.data[i] * alpha + r * (1 - alpha);
      out.data[i + 1] = image.data[i + 1] * alpha + g * (1 - alpha);
      out.data[i + 2] = image.data[i + 2] * alpha + b * (1 - alpha);
      out.data[i + 3] = 255;
    }
    await writeFile(`${SCREENSHOTS}${folder}/${name}-over-${desktop}.png`, PNG.sync.write(out));
  }
}
