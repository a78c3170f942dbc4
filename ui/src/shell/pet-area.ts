// The rectangle of the window that must take clicks, as the host wants it:
// physical pixels relative to the window's top-left corner.
import type { PetBounds } from '../shared/host/host-calls';
import {
  BUBBLE_LINE, clamp, CONFIRM_AREA, keptInside, MENU_AREA, PANEL_HEIGHT, PANEL_WIDTH, REPORT_PADDING,
  type Point, type Rect, type Viewport,
} from './geometry';

export interface PetAreaInput {
  pet: Point;
  /** Canvas edge in CSS pixels. */
  petEdge: number;
  /** The open panel's offset from the pet, or null when no panel is open. */
  panel: Point | null;
  /** The context menu's offset from the pet, or null when it is closed. */
  menu: Point | null;
  /** The menu's measured size in CSS pixels; MENU_AREA until it is known. */
  menuSize?: { w: number; h: number } | null;
  confirmShown: boolean;
  /** The window's width in CSS pixels: the confirm bubble stays inside it. */
  viewportWidth: number;
  /** Device pixel ratio. */
  ratio: number;
}

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

const box = (r: Rect): Box => ({ left: r.x, top: r.y, right: r.x + r.w, bottom: r.y + r.h });
const union = (a: Box, b: Box): Box => ({
  left: Math.min(a.left, b.left),
  top: Math.min(a.top, b.top),
  right: Math.max(a.right, b.right),
  bottom: Math.max(a.bottom, b.bottom),
});

/** The room the confirm-action bubble may take above the pet, moved inside the window as the bubble is. */
function confirmArea(pet: Point, edge: number, viewportWidth: number): Box {
  return box({
    x: keptInside(pet.x + edge / 2, CONFIRM_AREA.w, viewportWidth),
    y: pet.y - CONFIRM_AREA.h + BUBBLE_LINE * edge,
    w: CONFIRM_AREA.w,
    h: CONFIRM_AREA.h,
  });
}

export function petAreaReport({ pet, petEdge, panel, menu, menuSize, confirmShown, viewportWidth, ratio }: PetAreaInput): PetBounds {
  const r = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  const petBox = box({ x: pet.x, y: pet.y, w: petEdge, h: petEdge });
  const confirm = confirmShown ? confirmArea(pet, petEdge, viewportWidth) : null;

  // The menu counts beside an open panel too, or it could not be clicked there.
  let area: Box | null = panel || menu || confirm ? petBox : null;
  if (area && panel) area = union(area, box({ x: pet.x + panel.x, y: pet.y + panel.y, w: PANEL_WIDTH, h: PANEL_HEIGHT }));
  const { w: menuW, h: menuH } = menuSize ?? MENU_AREA;
  if (area && menu) area = union(area, box({ x: pet.x + menu.x, y: pet.y + menu.y, w: menuW, h: menuH }));

  if (area === null) {
    return {
      x: Math.round(pet.x * r),
      y: Math.round(Math.max(0, pet.y) * r),
      w: Math.round(petEdge * r),
      h: Math.round((petEdge + REPORT_PADDING) * r),
    };
  }
  if (confirm) area = union(area, confirm);
  return {
    x: Math.round(Math.max(0, area.left) * r),
    y: Math.round(Math.max(0, area.top) * r),
    w: Math.round((area.right - area.left + REPORT_PADDING) * r),
    h: Math.round((area.bottom - area.top + REPORT_PADDING) * r),
  };
}

// The reported rectangle is the whole bar: the tab (84 px tall, 88 expanded)
// takes clicks to its very edge, which a shorter report would pass through.
export const MINI_BAR = { width: 60, height: 100 };

/** The bar's centre stays half its height plus this from the top and bottom edges. */
const EDGE_KEEP = 10;

export interface MiniBarPlace {
  side: 'left' | 'right';
  /** The bar's vertical centre. */
  centreY: number;
}

export function miniBarPlace(pet: Point, petEdge: number, view: Viewport): MiniBarPlace {
  const side = pet.x + petEdge / 2 < view.width / 2 ? 'left' : 'right';
  const half = MINI_BAR.height / 2 + EDGE_KEEP;
  return { side, centreY: clamp(pet.y + petEdge / 2, half, view.height - half) };
}

/** The mini bar's clickable rectangle: the bar itself. */
export function miniBarReport(place: MiniBarPlace, view: Viewport, ratio: number): PetBounds {
  const r = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  const x = place.side === 'left' ? 0 : view.width - MINI_BAR.width;
  const y = place.centreY - MINI_BAR.height / 2;
  return {
    x: Math.round(x * r),
    y: Math.round(y * r),
    w: Math.round(MINI_BAR.width * r),
    h: Math.round(MINI_BAR.height * r),
  };
}
