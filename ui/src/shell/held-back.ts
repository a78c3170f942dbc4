// Whether the pet steps aside: while another program's full-screen window
// covers it, the page draws nothing and the notice gate holds, unless the
// user turned the setting off or called the pet back from the tray or by the
// shortcut. A call-back lasts until that cover ends.
import { isObject } from '../shared/storage/saved-record';

export interface HeldBackDeps {
  /** The host's answer now; anything but `{isCovered: true}` counts as not covered. */
  fullscreenState(): Promise<unknown>;
  /** Subscribes to `fullscreen-change`; returns the unsubscribe function. */
  onFullscreenChange(listener: (payload: unknown) => void): () => void;
  readHide(): boolean;
  watchHide(listener: () => void): () => void;
  /** Told of every change of the answer, and once at the start. */
  apply(heldBack: boolean): void;
}

export interface HeldBack {
  /** The tray's `show` (also the icon and the shortcut while held back). */
  callBack(): void;
  stop(): void;
}

const coveredIn = (payload: unknown): boolean | null =>
  isObject(payload) && typeof payload.isCovered === 'boolean' ? payload.isCovered : null;

export function startHeldBack(deps: HeldBackDeps): HeldBack {
  let covered = false;
  let calledBack = false;
  let changed = false;
  let applied: boolean | null = null;

  const decide = () => {
    const heldBack = covered && !calledBack && deps.readHide();
    if (heldBack === applied) return;
    applied = heldBack;
    deps.apply(heldBack);
  };
  const cover = (next: boolean) => {
    covered = next;
    if (!next) calledBack = false;
    decide();
  };

  const unlisten = deps.onFullscreenChange((payload) => {
    const next = coveredIn(payload);
    if (next === null) return;
    changed = true;
    cover(next);
  });
  const unwatch = deps.watchHide(decide);
  decide();
  deps.fullscreenState().then(
    // An event that came first is newer than this answer.
    (answer) => changed || cover(coveredIn(answer) === true),
    () => {},
  );

  return {
    callBack() {
      if (!covered) return;
      calledBack = true;
      decide();
    },
    stop() {
      unlisten();
      unwatch();
    },
  };
}
