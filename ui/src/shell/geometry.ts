// Sizes and distances of the pet window's layout, in CSS pixels.
import type { PetSize } from '../shared/storage/settings';

export interface Point {
  x: number;
  y: number;
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Viewport {
  width: number;
  height: number;
}

/** The canvas edge and the hit area that takes presses, per pet size. */
export const PET_SIZES: Record<PetSize, { canvas: number; hitW: number; hitH: number }> = {
  small: { canvas: 160, hitW: 100, hitH: 120 },
  medium: { canvas: 220, hitW: 140, hitH: 170 },
  large: { canvas: 280, hitW: 180, hitH: 220 },
};

export const PANEL_WIDTH = 320;
export const PANEL_HEIGHT = 440;
export const PANEL_GAP_VERTICAL = 22;
export const PANEL_GAP_SIDE = 14;
export const EDGE_MARGIN = 10;
export const CONFIRM_AREA = { w: 300, h: 160 };
/** The menu's room until it has been laid out and measured. */
export const MENU_AREA = { w: 160, h: 260 };
/** Added to every reported width and height. */
export const REPORT_PADDING = 10;
/** The bubbles' bottom edge, as a share of the pet's height from its top. */
export const BUBBLE_LINE = 0.15;

export const clamp = (value: number, low: number, high: number) => Math.min(Math.max(value, low), high);

/** The hit area's rectangle relative to the pet's top-left corner. */
export function hitArea(size: PetSize): Rect {
  const { canvas, hitW, hitH } = PET_SIZES[size];
  return { x: (canvas - hitW) / 2, y: canvas / 2 - 0.45 * hitH, w: hitW, h: hitH };
}
