// Keeps the host told which part of the window takes clicks.
//
// Pass-through mode follows the user and the pet's mode: 0 (all clicks) with
// nobody signed in; in `mini` the bar's rectangle and then 1; in `full`, 1
// after 2000 ms unless either changes first, so a freshly shown pet is not
// clicked through before its first report lands. In `full` the pet's area is
// reported on every change of what it covers; during a drag at most once per
// display frame, always with the latest position. While the pet is held back
// for another program's full screen, 2 (every click passes) and no reports,
// whatever else holds; afterwards the rule above runs again.
import type { PetBounds } from '../shared/host/host-calls';
import type { PetMode } from '../shared/stores/pet-state-store';
import type { Point, Viewport } from './geometry';
import { PET_SIZES } from './geometry';
import { miniBarPlace, miniBarReport, petAreaReport } from './pet-area';
import { panelOffset } from './placement';
import type { Timers } from './press-recogniser';
import type { ShellState } from './shell-store';

export const PASSTHROUGH_DELAY_MS = 2000;

interface Readable<T> {
  getState(): T;
  subscribe(listener: () => void): () => void;
}

export interface Frames {
  request(callback: () => void): unknown;
  cancel(handle: unknown): void;
}

export interface ClickAreaDeps {
  shell: Readable<ShellState>;
  signedIn: Readable<{ user: unknown }>;
  pet: Readable<{ mode: PetMode }>;
  confirm: Readable<{ bubble: unknown }>;
  viewport(): Viewport;
  ratio(): number;
  updateBounds(bounds: PetBounds): void;
  setPassthroughMode(mode: 0 | 1 | 2): void;
  savePosition(position: Point): void;
  timers: Timers;
  frames: Frames;
}

export interface ClickArea {
  /** Reports again what is in force: after a monitor restore and on every resize. */
  refresh(): void;
  stop(): void;
}

export function startClickArea(deps: ClickAreaDeps): ClickArea {
  let passthroughTimer: unknown = null;
  let frame: unknown = null;
  let latest: { bounds: PetBounds; position: Point } | null = null;
  let ruleKey = '';
  let areaKey = '';

  const signedIn = () => deps.signedIn.getState().user !== null;
  const mode = () => deps.pet.getState().mode;
  const heldBack = () => deps.shell.getState().heldBack;

  const miniReport = () => {
    const { position, size } = deps.shell.getState();
    const view = deps.viewport();
    deps.updateBounds(miniBarReport(miniBarPlace(position, PET_SIZES[size].canvas, view), view, deps.ratio()));
  };

  const applyRule = () => {
    if (passthroughTimer !== null) deps.timers.clearTimeout(passthroughTimer);
    passthroughTimer = null;
    if (heldBack()) return deps.setPassthroughMode(2);
    if (!signedIn()) return deps.setPassthroughMode(0);
    if (mode() === 'mini') {
      miniReport();
      return deps.setPassthroughMode(1);
    }
    passthroughTimer = deps.timers.setTimeout(() => {
      passthroughTimer = null;
      deps.setPassthroughMode(1);
    }, PASSTHROUGH_DELAY_MS);
  };

  const flush = () => {
    frame = null;
    if (!latest) return;
    deps.updateBounds(latest.bounds);
    deps.savePosition(latest.position);
    latest = null;
  };

  const reportArea = () => {
    const { position, size, openPanel, menu, menuSize, dragging } = deps.shell.getState();
    const edge = PET_SIZES[size].canvas;
    const bounds = petAreaReport({
      pet: position,
      petEdge: edge,
      panel: openPanel ? panelOffset(position, edge, deps.viewport()) : null,
      menu,
      menuSize,
      confirmShown: deps.confirm.getState().bubble !== null,
      viewportWidth: deps.viewport().width,
      ratio: deps.ratio(),
    });
    latest = { bounds, position };
    if (dragging) {
      frame ??= deps.frames.request(flush);
    } else {
      if (frame !== null) deps.frames.cancel(frame);
      flush();
    }
  };

  const onChange = (force = false) => {
    const nextRuleKey = `${signedIn()}|${mode()}|${heldBack()}`;
    const ruleChanged = nextRuleKey !== ruleKey;
    ruleKey = nextRuleKey;
    if (ruleChanged) applyRule();
    else if (force && !heldBack() && signedIn() && mode() === 'mini') miniReport();

    if (heldBack() || !signedIn() || mode() !== 'full') {
      areaKey = '';
      return;
    }
    const { position, size, openPanel, menu, menuSize } = deps.shell.getState();
    const nextAreaKey = JSON.stringify([position, size, openPanel, menu, menuSize, deps.confirm.getState().bubble !== null]);
    if (!force && !ruleChanged && nextAreaKey === areaKey) return;
    areaKey = nextAreaKey;
    reportArea();
  };

  const unsubscribe = [deps.shell, deps.signedIn, deps.pet, deps.confirm].map((store) => store.subscribe(() => onChange()));
  onChange();

  return {
    refresh: () => onChange(true),
    stop() {
      for (const stop of unsubscribe) stop();
      if (passthroughTimer !== null) deps.timers.clearTimeout(passthroughTimer);
      if (frame !== null) deps.frames.cancel(frame);
    },
  };
}
