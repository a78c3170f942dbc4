// Where the pet stands and where its panel goes beside it. Positions are the
// pet's top-left corner in the window; panel offsets are relative to it.
import {
  clamp, EDGE_MARGIN, MENU_AREA, PANEL_GAP_SIDE, PANEL_GAP_VERTICAL, PANEL_HEIGHT, PANEL_WIDTH, type Point, type Rect,
  type Viewport,
} from './geometry';

const SAVED_LOWER_LIMIT = -200;
const SAVED_UPPER_X = 3000;
const SAVED_UPPER_Y = 2000;
/** A window no larger than this is taken for one not yet sized, and a 1920 by 1080 screen is assumed. */
const UNSIZED = 500;

/**
 * The saved position when it is plausible, else near the right edge at mid height.
 * The upper limits grow with the window, so a position on a large monitor survives.
 */
export function startPosition(saved: Point | null, view: Viewport): Point {
  const upperX = Math.max(SAVED_UPPER_X, view.width);
  const upperY = Math.max(SAVED_UPPER_Y, view.height);
  if (saved && saved.x > SAVED_LOWER_LIMIT && saved.x < upperX && saved.y > SAVED_LOWER_LIMIT && saved.y < upperY) {
    return { x: saved.x, y: saved.y };
  }
  const width = view.width > UNSIZED ? view.width : 1920;
  const height = view.height > UNSIZED ? view.height : 1080;
  return { x: width - 380, y: Math.floor(height / 2) - 150 };
}

/** Right of centre in the upper quarter, leaving room for a panel below. */
export function bestPosition(view: Viewport, petEdge: number): Point {
  const x = Math.round(0.75 * view.width - petEdge / 2);
  const roomBelow = view.height - petEdge - PANEL_GAP_VERTICAL - PANEL_HEIGHT - 20;
  const y = Math.max(60, Math.min(Math.round(0.25 * view.height), roomBelow));
  return { x, y };
}

/** The panel's top-left relative to the pet: below, else above, else beside, else below anyway. */
export function panelOffset(pet: Point, petEdge: number, view: Viewport): Point {
  const { x, y } = pet;
  const w = petEdge;
  const h = petEdge;
  const centredLeft = clamp(x + w / 2 - PANEL_WIDTH / 2, EDGE_MARGIN, view.width - PANEL_WIDTH - EDGE_MARGIN) - x;
  const below = { x: centredLeft, y: h + PANEL_GAP_VERTICAL };

  if (y + h + PANEL_GAP_VERTICAL + PANEL_HEIGHT < view.height - EDGE_MARGIN) return below;
  const aboveTop = -(PANEL_HEIGHT + PANEL_GAP_VERTICAL);
  if (y + aboveTop > EDGE_MARGIN) return { x: centredLeft, y: aboveTop };

  let top = h / 2 - PANEL_HEIGHT / 2;
  if (y + top < EDGE_MARGIN) top = EDGE_MARGIN - y;
  else if (y + top + PANEL_HEIGHT > view.height - EDGE_MARGIN) top = view.height - EDGE_MARGIN - PANEL_HEIGHT - y;

  const right = { fits: x + w + PANEL_GAP_SIDE + PANEL_WIDTH < view.width - EDGE_MARGIN, left: w + PANEL_GAP_SIDE };
  const left = { fits: x - PANEL_GAP_SIDE - PANEL_WIDTH > EDGE_MARGIN, left: -(PANEL_GAP_SIDE + PANEL_WIDTH) };
  const order = x + w / 2 > view.width / 2 ? [left, right] : [right, left];
  const side = order.find((candidate) => candidate.fits);
  return side ? { x: side.left, y: top } : below;
}

/** The context menu's offset from the pet: at the pointer, shifted so all of it stays in the window. */
export function menuOffset(pointer: Point, pet: Point, view: Viewport, size: { w: number; h: number } = MENU_AREA): Point {
  const x = clamp(pointer.x, 0, Math.max(0, view.width - size.w));
  const y = clamp(pointer.y, 0, Math.max(0, view.height - size.h));
  return { x: x - pet.x, y: y - pet.y };
}

/** Between a menu opened by a key and what it leaves uncovered. */
const MENU_GAP = 8;

/**
 * The offset from the pet of a menu opened by a key, with no pointer to open
 * it at: beside `keepClear` (the hit area and the mode bar, relative to the
 * pet), right of it where the menu fits, else left, else below, else above;
 * at its centre when it fits nowhere. Shifted into the window either way.
 */
export function menuBeside(keepClear: Rect, pet: Point, view: Viewport, size: { w: number; h: number } = MENU_AREA): Point {
  const left = pet.x + keepClear.x;
  const top = pet.y + keepClear.y;
  const right = left + keepClear.w;
  const bottom = top + keepClear.h;
  const centredX = left + keepClear.w / 2 - size.w / 2;
  const candidates: [Point, boolean][] = [
    [{ x: right + MENU_GAP, y: top }, right + MENU_GAP + size.w <= view.width],
    [{ x: left - MENU_GAP - size.w, y: top }, left - MENU_GAP - size.w >= 0],
    [{ x: centredX, y: bottom + MENU_GAP }, bottom + MENU_GAP + size.h <= view.height],
    [{ x: centredX, y: top - MENU_GAP - size.h }, top - MENU_GAP - size.h >= 0],
  ];
  const place = candidates.find(([, fits]) => fits)?.[0] ?? { x: left + keepClear.w / 2, y: top + keepClear.h / 2 };
  return menuOffset(place, pet, view, size);
}
