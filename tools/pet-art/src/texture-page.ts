// Rasterises SVG parts, packs them into one atlas page with premultiplied
// alpha and writes the page image and the text atlas that describes it.
import { Resvg } from '@resvg/resvg-js';
import { PNG } from 'pngjs';

export interface Part {
  name: string;
  /** Size in world units; the SVG is drawn centred on (0, 0), y down. */
  width: number;
  height: number;
  svg: string;
}

export interface PackedRegion {
  name: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface TexturePage {
  png: Buffer;
  atlas: string;
  regions: PackedRegion[];
  width: number;
  height: number;
}

const PADDING = 2;

export function rasterise(part: Part, pixelsPerUnit: number): { width: number; height: number; rgba: Uint8Array } {
  const width = Math.max(1, Math.round(part.width * pixelsPerUnit));
  const height = Math.max(1, Math.round(part.height * pixelsPerUnit));
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
    `viewBox="${-part.width / 2} ${-part.height / 2} ${part.width} ${part.height}">${part.svg}</svg>`;
  const image = new Resvg(svg, { fitTo: { mode: 'original' }, font: { loadSystemFonts: false } }).render();
  if (image.width !== width || image.height !== height) throw new Error(`part ${part.name} rendered at the wrong size`);
  return { width, height, rgba: new Uint8Array(image.pixels) };
}

/** Straight alpha to premultiplied, in place. */
export function premultiply(rgba: Uint8Array): Uint8Array {
  for (let i = 0; i < rgba.length; i += 4) {
    const a = rgba[i + 3];
    for (let c = 0; c < 3; c++) rgba[i + c] = Math.round((rgba[i + c] * a) / 255);
  }
  return rgba;
}

export function buildTexturePage(
  pageName: string,
  parts: Part[],
  pixelsPerUnit: number,
  pageWidth = 512,
): TexturePage {
  const images = parts.map((part) => ({ part, ...rasterise(part, pixelsPerUnit) }));
  const order = [...images].sort((a, b) => b.height - a.height || b.width - a.width || a.part.name.localeCompare(b.part.name));

  // Shelf packing: rows of decreasing height, left to right.
  const regions: PackedRegion[] = [];
  let x = PADDING, y = PADDING, rowHeight = 0;
  for (const image of order) {
    if (image.width + 2 * PADDING > pageWidth) throw new Error(`part ${image.part.name} is wider than the page`);
    if (x + image.width + PADDING > pageWidth) {
      x = PADDING;
      y += rowHeight + PADDING;
      rowHeight = 0;
    }
    regions.push({ name: image.part.name, x, y, width: image.width, height: image.height });
    x += image.width + PADDING;
    rowHeight = Math.max(rowHeight, image.height);
  }
  const used = y + rowHeight + PADDING;
  let pageHeight = 64;
  while (pageHeight < used) pageHeight *= 2;

  const png = new PNG({ width: pageWidth, height: pageHeight, colorType: 6 });
  png.data.fill(0);
  for (const region of regions) {
    const image = images.find((i) => i.part.name === region.name)!;
    const pixels = premultiply(image.rgba);
    for (let row = 0; row < region.height; row++) {
      const from = row * region.width * 4;
      png.data.set(pixels.subarray(from, from + region.width * 4), ((region.y + row) * pageWidth + region.x) * 4);
    }
  }

  const lines = [
    pageName,
    `size:${pageWidth},${pageHeight}`,
    'filter:Linear,Linear',
    'pma:true',
    `scale:${pixelsPerUnit}`,
  ];
  for (const r of [...regions].sort((a, b) => a.name.localeCompare(b.name))) {
    lines.push(r.name, `bounds:${r.x},${r.y},${r.width},${r.height}`);
  }
  return {
    png: PNG.sync.write(png, { colorType: 6 }),
    atlas: lines.join('\n') + '\n',
    regions,
    width: pageWidth,
    height: pageHeight,
  };
}
