// The window shell's own state, alive as long as the page: what is open,
// where the pet stands and how it looks. Nothing here is saved as a record;
// the position and size have settings of their own.
import { create } from 'zustand';
import { readOpacity, readPosition, readSize, type PetSize } from '../shared/storage/settings';
import type { Point, Rect, Viewport } from './geometry';
import { startPosition } from './placement';

export type PanelName = 'tasks' | 'chat' | 'briefing' | 'settings' | 'checkin' | 'history';
export type ManagerTab = 'overview' | 'tasks' | 'timeline';

export interface ShellState {
  openPanel: PanelName | null;
  /** The last panel opened by the toggle; a double click on the pet reopens it. */
  rememberedPanel: PanelName;
  managerTab: ManagerTab;
  position: Point;
  size: PetSize;
  /** Percent, 30 to 100. */
  opacity: number;
  /** The context menu's place relative to the pet's top-left, or null when closed. */
  menu: Point | null;
  /** The open menu's size as laid out, in CSS pixels; null until measured. */
  menuSize: { w: number; h: number } | null;
  /** For a menu opened by a key: what of the pet it must leave uncovered, relative to the pet; null for one opened by the pointer. */
  menuKeepClear: Rect | null;
  /** Set for the rest of the page's life once the renderer reports an error. */
  rendererFailed: boolean;
  dragging: boolean;
  /** Another program's full screen covers the pet: nothing of the page is drawn. */
  heldBack: boolean;
}

export type ShellStore = ReturnType<typeof createShellStore>;

export function initialShellState(view: Viewport): ShellState {
  return {
    openPanel: null,
    rememberedPanel: 'tasks',
    managerTab: 'overview',
    position: startPosition(readPosition(), view),
    size: readSize(),
    opacity: readOpacity(),
    menu: null,
    menuSize: null,
    menuKeepClear: null,
    rendererFailed: false,
    dragging: false,
    heldBack: false,
  };
}

export const createShellStore = (initial: ShellState) => create<ShellState>()(() => initial);

const windowViewport = (): Viewport =>
  typeof window === 'undefined' ? { width: 0, height: 0 } : { width: window.innerWidth, height: window.innerHeight };

export const useShellStore = createShellStore(initialShellState(windowViewport()));
