// Every call the page may make to the host, with its arguments and its
// result: the host's own commands (snake_case names) and the built-in
// operations it provides (`facility:operation` names).
import type { HostEventName } from './host-events';

export interface InputActivity {
  isTyping: boolean;
  isClicking: boolean;
  idleSeconds: number;
}

export interface MonitorInfo {
  index: number;
  name: string;
  width_phys: number;
  height_phys: number;
  width_css: number;
  height_css: number;
  scale_factor: number;
  is_primary: boolean;
}

export interface PetBounds {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface PhysicalSize {
  width: number;
  height: number;
}

type NoArgs = Record<string, never>;

export interface HostCommands {
  show_window: { args: NoArgs; result: null };
  hide_window: { args: NoArgs; result: null };
  list_monitors: { args: NoArgs; result: MonitorInfo[] };
  set_pet_to_monitor: { args: { index: number }; result: true | null };
  update_pet_bounds: { args: PetBounds; result: null };
  set_passthrough_mode: { args: { mode: number }; result: null };
  set_passthrough_active: { args: { active: boolean }; result: null };
  set_cursor_passthrough: { args: { ignore: boolean }; result: null };
  get_input_activity: { args: NoArgs; result: InputActivity };
  get_fullscreen_state: { args: NoArgs; result: FullscreenState };
  /** While set, the tray icon and the shortcut only ever bring the window back. */
  set_pet_suppressed: { args: { suppressed: boolean }; result: null };
}

/** Whether another program's full-screen window covers the pet. */
export interface FullscreenState {
  isCovered: boolean;
}

export interface BuiltinOperations {
  'app:version': { args: NoArgs; result: string };
  'app:identifier': { args: NoArgs; result: string };
  'autostart:is_enabled': { args: NoArgs; result: boolean };
  'autostart:enable': { args: NoArgs; result: null };
  'autostart:disable': { args: NoArgs; result: null };
  'event:listen': { args: { event: HostEventName }; result: null };
  'event:unlisten': { args: { event: HostEventName }; result: null };
  /** Sends an event to every listener of the application, this page included. */
  'event:emit': { args: { event: string; payload: unknown }; result: null };
  'opener:open_url': { args: { url: string }; result: null };
  /** The desktop's per-user secret store, holding credentials by name. */
  'secret:get': { args: { name: string }; result: string | null };
  'secret:set': { args: { name: string; value: string }; result: null };
  'secret:remove': { args: { name: string }; result: null };
  // The updater answers at once and sends the outcome later as an event.
  'updater:check': { args: { request: string }; result: null };
  'updater:download_and_install': { args: { id: number; request: string }; result: null };
  'window:is_visible': { args: NoArgs; result: boolean };
  'window:outer_position': { args: NoArgs; result: PhysicalPosition };
  'window:inner_size': { args: NoArgs; result: PhysicalSize };
  'window:scale_factor': { args: NoArgs; result: number };
  'window:show': { args: NoArgs; result: null };
  'window:hide': { args: NoArgs; result: null };
  'window:set_focus': { args: NoArgs; result: null };
  'window:set_position': { args: PhysicalPosition; result: null };
  'window:set_size': { args: PhysicalSize; result: null };
  'window:set_ignore_cursor_events': { args: { ignore: boolean }; result: null };
}

export type HostCommand = keyof HostCommands;
export type BuiltinOperation = keyof BuiltinOperations;

type HostCalls = HostCommands & BuiltinOperations;
export type HostCallName = keyof HostCalls;
/** A call without arguments takes none; any other takes its argument object. */
export type HostCallArgs<N extends HostCallName> = HostCalls[N]['args'] extends NoArgs ? [] : [HostCalls[N]['args']];
export type HostCallResult<N extends HostCallName> = HostCalls[N]['result'];
