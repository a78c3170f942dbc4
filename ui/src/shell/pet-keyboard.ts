// The focused pet's keys bound to the shell: the remembered panel, the
// context menu beside the pet, and moves that are reported as a drag's are.
import type { KeyboardEvent } from 'react';
import { readPositionLocked } from '../shared/storage/settings';
import { panelActions } from './app-actions';
import { MENU_AREA, type Point, type Rect } from './geometry';
import { petKeyAction } from './pet-keys';
import { menuBeside } from './placement';
import { useShellStore } from './shell-store';

/** The hit area and the mode bar beside it (shown while focus is in the pet), relative to the pet. */
function keepClearOf(hitArea: HTMLElement, pet: Point): Rect {
  const modeBar = hitArea.parentElement?.querySelector('.mode-bar');
  const boxes = [hitArea, ...(modeBar ? [modeBar] : [])].map((element) => element.getBoundingClientRect());
  const left = Math.min(...boxes.map((box) => box.left));
  const top = Math.min(...boxes.map((box) => box.top));
  const right = Math.max(...boxes.map((box) => box.right));
  const bottom = Math.max(...boxes.map((box) => box.bottom));
  return { x: left - pet.x, y: top - pet.y, w: right - left, h: bottom - top };
}

/** With no pointer to open it at, the menu goes beside what the user is about to use. */
function openMenuBesidePet(hitArea: HTMLElement): void {
  const { position, menuSize } = useShellStore.getState();
  const keepClear = keepClearOf(hitArea, position);
  const view = { width: window.innerWidth, height: window.innerHeight };
  useShellStore.setState({ menu: menuBeside(keepClear, position, view, menuSize ?? MENU_AREA), menuKeepClear: keepClear });
}

export function onPetKey(event: KeyboardEvent<HTMLElement>): void {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const action = petKeyAction(event.key, event.shiftKey);
  if (!action) return;
  event.preventDefault();
  if (action.kind === 'toggle-panel') panelActions.doubleClick();
  else if (action.kind === 'open-menu') openMenuBesidePet(event.currentTarget);
  else if (!readPositionLocked()) {
    const { position } = useShellStore.getState();
    useShellStore.setState({ position: { x: position.x + action.dx, y: position.y + action.dy } });
  }
}
