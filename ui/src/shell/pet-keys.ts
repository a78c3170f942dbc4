// What a key pressed on the focused pet asks for. Enter and Space act as a
// double click does, the menu key or Shift+F10 open the context menu, arrows
// move the pet as a drag would.
export type PetKeyAction =
  | { kind: 'toggle-panel' }
  | { kind: 'open-menu' }
  | { kind: 'move'; dx: number; dy: number };

export const PET_STEP_PX = 10;
export const PET_BIG_STEP_PX = 50;

/** For the hit area's `aria-keyshortcuts`. */
export const PET_KEY_SHORTCUTS = 'Enter Space ContextMenu Shift+F10 ArrowLeft ArrowRight ArrowUp ArrowDown';

const DIRECTIONS: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

export function petKeyAction(key: string, shift: boolean): PetKeyAction | null {
  if (key === 'Enter' || key === ' ') return { kind: 'toggle-panel' };
  if (key === 'ContextMenu' || (key === 'F10' && shift)) return { kind: 'open-menu' };
  const direction = DIRECTIONS[key];
  if (!direction) return null;
  const step = shift ? PET_BIG_STEP_PX : PET_STEP_PX;
  return { kind: 'move', dx: direction[0] * step, dy: direction[1] * step };
}

/** The menu item that a key moves to from `index` among `count`: arrows wrap, Home and End jump. */
export function menuItemAfterKey(key: string, index: number, count: number): number | null {
  if (count === 0) return null;
  if (key === 'ArrowDown') return (index + 1) % count;
  if (key === 'ArrowUp') return (index - 1 + count) % count;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return null;
}
