// Without the host's input events (the page in a plain browser), key and
// mouse presses inside the page stand in for desktop activity.
import type { PetStateAccess } from './input-reactions';

export const KEY_HOLD_MS = 500;
export const MOUSE_HOLD_MS = 300;

export function listenToPageInput(pet: PetStateAccess, target: EventTarget = window): () => void {
  let keyTimer: ReturnType<typeof setTimeout> | undefined;
  let mouseTimer: ReturnType<typeof setTimeout> | undefined;

  const onKey = () => {
    const state = pet.getState();
    state.setInput(true, false, 0);
    if (state.anim !== 'alert' && state.anim !== 'happy') state.setAnim('typing');
    clearTimeout(keyTimer);
    keyTimer = setTimeout(() => {
      pet.getState().setInput(false, false, 1);
      if (pet.getState().anim === 'typing') pet.getState().setAnim('idle');
    }, KEY_HOLD_MS);
  };

  const onMouse = () => {
    pet.getState().setInput(false, true, 0);
    clearTimeout(mouseTimer);
    mouseTimer = setTimeout(() => {
      pet.getState().setInput(false, false, 1);
      if (pet.getState().anim === 'click') pet.getState().setAnim('idle');
    }, MOUSE_HOLD_MS);
  };

  target.addEventListener('keydown', onKey);
  target.addEventListener('mousedown', onMouse);
  return () => {
    target.removeEventListener('keydown', onKey);
    target.removeEventListener('mousedown', onMouse);
    clearTimeout(keyTimer);
    clearTimeout(mouseTimer);
  };
}
