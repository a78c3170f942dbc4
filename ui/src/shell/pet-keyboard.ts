// The focused pet's keys bound to the shell: the remembered panel, the
// context menu at the pet, and moves that are reported as a drag's are.
import type { KeyboardEvent } from 'react';
import { readPositionLocked } from '../shared/storage/settings';
import { panelActions } from './app-actions';
import { hitArea } from './geometry';
import { petKeyAction } from './pet-keys';
import { menuOffset } from './placement';
import { useShellStore } from './shell-store';

function openMenuAtPet(): void {
  const { position, size } = useShellStore.getState();
  const hit = hitArea(size);
  const centre = { x: position.x + hit.x + hit.w / 2, y: position.y + hit.y + hit.h / 2 };
  const view = { width: window.innerWidth, height: window.innerHeight };
  useShellStore.setState({ menu: menuOffset(centre, position, view) });
}

export function onPetKey(event: KeyboardEvent<HTMLElement>): void {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const action = petKeyAction(event.key, event.shiftKey);
  if (!action) return;
  event.preventDefault();
  if (action.kind === 'toggle-panel') panelActions.doubleClick();
  else if (action.kind === 'open-menu') openMenuAtPet();
  else if (!readPositionLocked()) {
    const { position } = useShellStore.getState();
    useShellStore.setState({ position: { x: position.x + action.dx, y: position.y + action.dy } });
  }
}
