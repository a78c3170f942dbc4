// Switches the palette by the root element's `data-theme` attribute.
import { readTheme, type PetTheme } from '../storage/settings';

export function applyTheme(theme: PetTheme, root: HTMLElement = document.documentElement): void {
  if (theme === 'dark') root.setAttribute('data-theme', 'dark');
  else root.removeAttribute('data-theme');
}

/** Applies `pet-theme` as saved; called before the first view is drawn. */
export function applySavedTheme(): void {
  applyTheme(readTheme());
}
