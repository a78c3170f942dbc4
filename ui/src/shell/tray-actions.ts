// The tray menu's items as the page hears them. The host has already shown
// and focused the window, except for the do-not-disturb choices, which change
// nothing on screen; a tray action never closes a panel, except `show`.
import type { DndChoice } from '../shared/quiet/dnd-actions';
import type { PetMode } from '../shared/stores/pet-state-store';
import type { PanelActions } from './panel-actions';
import type { ShellStore } from './shell-store';

export interface TrayActionDeps {
  shell: ShellStore;
  panels: Pick<PanelActions, 'open'>;
  setMode(mode: PetMode): void;
  openWebConsole(): void;
  dnd(choice: DndChoice): void;
  /** Shows the pet even while another program's full screen covers it. */
  callBack(): void;
}

const PANELS = ['tasks', 'chat', 'briefing', 'settings', 'history'] as const;
const DND_CHOICES: readonly string[] = ['dnd-1h', 'dnd-tomorrow', 'dnd-off'] satisfies DndChoice[];

export function handleTrayAction(payload: unknown, deps: TrayActionDeps): void {
  if (typeof payload !== 'string') return;
  if ((PANELS as readonly string[]).includes(payload)) {
    deps.panels.open(payload as (typeof PANELS)[number]);
  } else if (payload === 'mini') {
    deps.setMode('mini');
  } else if (payload === 'show') {
    deps.callBack();
    deps.setMode('full');
    deps.shell.setState({ openPanel: null, menu: null });
  } else if (payload === 'web') {
    deps.openWebConsole();
  } else if (DND_CHOICES.includes(payload)) {
    deps.dnd(payload as DndChoice);
  }
}
