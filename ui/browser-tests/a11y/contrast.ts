// Contrast of the page's text against what is really behind it: the layers
// the text collector found, composited over a white and a black desktop
// (the pet window is transparent, so either may show through).
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';

/** [r, g, b] 0..255 and alpha 0..1. */
export type Rgba = [number, number, number, number];
type Rgb = [number, number, number];

interface Layer {
  background: Rgba;
  gradient: Rgba[];
  opacity: number;
}

export interface TextSample {
  where: string;
  text: string;
  colour: Rgba;
  opacity: number;
  layers: Layer[];
  large: boolean;
  exempt: boolean;
}

export interface Judged {
  state: string;
  where: string;
  text: string;
  ratio: number;
  limit: number;
  /** The desktop under which the ratio is worst. */
  desktop: 'white' | 'black';
  colours: string;
}

export const DESKTOPS: Record<Judged['desktop'], Rgb> = { white: [255, 255, 255], black: [0, 0, 0] };

const over = (top: Rgba, alpha: number, under: Rgb): Rgb =>
  [0, 1, 2].map((i) => top[i] * top[3] * alpha + under[i] * (1 - top[3] * alpha)) as Rgb;

const channel = (value: number) => {
  const c = value / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
};
const luminance = ([r, g, b]: Rgb) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);

export function contrastRatio(a: Rgb, b: Rgb): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

const hex = (rgb: Rgb) => `#${rgb.map((v) => Math.round(v).toString(16).padStart(2, '0')).join('')}`;

/** Every backdrop the text may stand on: one per choice of gradient stop, for at most one gradient layer at a time. */
function backdrops(layers: Layer[], desktop: Rgb): Rgb[] {
  const plain = (chosen: number, stop: Rgba | null) =>
    layers.reduce<Rgb>((under, layer, index) => {
      const withBackground = over(layer.background, layer.opacity, under);
      const image = index === chosen ? stop : layer.gradient[0];
      return image ? over(image, layer.opacity, withBackground) : withBackground;
    }, desktop);
  const results = [plain(-1, null)];
  layers.forEach((layer, index) => layer.gradient.forEach((stop) => results.push(plain(index, stop))));
  return results;
}

/** The worst ratio of a sample over either desktop and any stop of its gradients. */
export function judge(state: string, sample: TextSample): Judged {
  let worst: Judged | null = null;
  for (const [name, desktop] of Object.entries(DESKTOPS) as [Judged['desktop'], Rgb][]) {
    for (const backdrop of backdrops(sample.layers, desktop)) {
      const text = over(sample.colour, sample.opacity, backdrop);
      const ratio = contrastRatio(text, backdrop);
      if (!worst || ratio < worst.ratio) {
        worst = { state, where: sample.where, text: sample.text, ratio, limit: sample.large ? 3 : 4.5, desktop: name, colours: `${hex(text)} on ${hex(backdrop)}` };
      }
    }
  }
  return worst!;
}

const COLLECTOR = readFile(new URL('./text-colours.js', import.meta.url), 'utf8');

/** The judged text of the page as it stands; disabled controls are left out. */
export async function judgeText(page: Page, state: string): Promise<Judged[]> {
  const samples = (await page.evaluate(await COLLECTOR)) as TextSample[];
  return samples.filter((sample) => !sample.exempt).map((sample) => judge(state, sample));
}

export const formatJudged = (j: Judged) =>
  `${j.ratio.toFixed(2).padStart(5)}:1 (needs ${j.limit}) ${j.state} · ${j.where} "${j.text}" ${j.colours} over ${j.desktop}`;
