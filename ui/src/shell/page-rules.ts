// Page-wide input rules: the web view's own menu only in text fields, Escape
// closes the menu or else the open panel and gives the pet the focus, any
// click or lost focus closes the menu, and a window brought forward with
// nothing focused focuses the pet. Returns what removes them.
import { panelActions, closeMenu } from './app-actions';
import { focusPet, focusPetWhenWindowFocused } from './pet-focus';
import { useShellStore } from './shell-store';

const isTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.closest('input, textarea, [contenteditable="true"]') !== null);

export function installPageRules(): () => void {
  const onContextMenu = (event: MouseEvent) => {
    if (!isTextField(event.target)) event.preventDefault();
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    const { menu, openPanel } = useShellStore.getState();
    if (menu) closeMenu();
    else if (openPanel) panelActions.close();
    else return;
    focusPet();
  };
  // Bubbling, so the clicked item acts before the menu goes.
  const onClick = () => {
    if (useShellStore.getState().menu) closeMenu();
  };
  const onBlur = () => closeMenu();
  document.addEventListener('contextmenu', onContextMenu);
  window.addEventListener('keydown', onKey);
  window.addEventListener('click', onClick);
  window.addEventListener('blur', onBlur);
  const stopWindowFocus = focusPetWhenWindowFocused();
  return () => {
    stopWindowFocus();
    document.removeEventListener('contextmenu', onContextMenu);
    window.removeEventListener('keydown', onKey);
    window.removeEventListener('click', onClick);
    window.removeEventListener('blur', onBlur);
  };
}
