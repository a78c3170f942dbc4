// Where keyboard focus goes when the user asks for the pet: after Escape
// closed its menu or panel, and when the window is brought forward (the
// global shortcut) with nothing focused. Nothing else moves focus.
const PET_TARGETS = '[data-testid="pet-hit-area"], [data-testid="mini-bar"]';

export function focusPet(): void {
  document.querySelector<HTMLElement>(PET_TARGETS)?.focus();
}

/** On window focus with nothing focused, the pet (or the mini bar) takes it. Returns what removes the rule. */
export function focusPetWhenWindowFocused(): () => void {
  const onFocus = () => {
    if (document.activeElement === null || document.activeElement === document.body) focusPet();
  };
  window.addEventListener('focus', onFocus);
  return () => window.removeEventListener('focus', onFocus);
}
