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

/**
 * The left edge of a box of this width centred over `centre`, moved just
 * enough to keep EDGE_MARGIN from the window's sides; a box wider than the
 * window keeps the left margin. The bubbles' CSS follows the same rule
 * through `bubbleRoom`, so the reported click area and the drawn bubble agree.
 */
export function keptInside(centre: number, width: number, viewportWidth: number): number {
  return Math.max(EDGE_MARGIN, Math.min(centre - width / 2, viewportWidth - EDGE_MARGIN - width));
}

/** The room either side of the pet's centre line that the bubbles may take, as CSS custom properties. */
export function bubbleRoom(centre: number, viewportWidth: number): Record<'--room-left' | '--room-right', string> {
  return { '--room-left': `${centre - EDGE_MARGIN}px`, '--room-right': `${viewportWidth - centre - EDGE_MARGIN}px` };
}

/** The hit area's rectangle relative to the pet's top-left corner. */
export function hitArea(size: PetSize): Rect {
  const { canvas, hitW, hitH } = PET_SIZES[size];
  return { x: (canvas - hitW) / 2, y: canvas / 2 - 0.45 * hitH, w: hitW, h: hitH };
}
