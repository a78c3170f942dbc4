// What opens and closes panels. The toggle (mode bar, context menu, double
// click) asks for an animation and may calm the thought cloud; closing by a
// panel's bar or its own button only closes.
import type { PetAnim } from '../shared/stores/pet-state-store';
import type { ThoughtCloudKind } from '../shared/signals';
import type { PanelName, ShellStore } from './shell-store';

export interface PanelActionDeps {
  shell: ShellStore;
  requestAnim(anim: PetAnim): void;
  thoughtCloud(kind: ThoughtCloudKind): void;
}

export interface PanelActions {
  toggle(name: PanelName): void;
  /** Opens a closed panel as the toggle does; an open one stays open. */
  open(name: PanelName): void;
  /** The panel's bar or its own close or skip button. */
  close(): void;
  /** The remembered panel opens with `working`, or the open one closes with `idle`; the cloud is left alone. */
  doubleClick(): void;
}

export function createPanelActions({ shell, requestAnim, thoughtCloud }: PanelActionDeps): PanelActions {
  const openAsToggle = (name: PanelName) => {
    shell.setState({ openPanel: name, rememberedPanel: name });
    requestAnim('working');
    if (name !== 'chat') thoughtCloud('idle');
  };
  return {
    toggle(name) {
      if (shell.getState().openPanel === name) {
        shell.setState({ openPanel: null });
        requestAnim('idle');
        thoughtCloud('idle');
      } else openAsToggle(name);
    },
    open(name) {
      if (shell.getState().openPanel !== name) openAsToggle(name);
    },
    close() {
      shell.setState({ openPanel: null });
    },
    doubleClick() {
      const { openPanel, rememberedPanel } = shell.getState();
      if (openPanel === null) {
        shell.setState({ openPanel: rememberedPanel });
        requestAnim('working');
      } else {
        shell.setState({ openPanel: null });
        requestAnim('idle');
      }
    },
  };
}
