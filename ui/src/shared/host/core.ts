// The script API for the host's own commands: one call by name with one JSON
// argument object, answered by one JSON value or an error text.
import { call } from './transport';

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

/** Every host command with its arguments and its result. */
export interface HostCommands {
  show_window: { args: Record<string, never>; result: null };
  hide_window: { args: Record<string, never>; result: null };
  list_monitors: { args: Record<string, never>; result: MonitorInfo[] };
  set_pet_to_monitor: { args: { index: number }; result: true | null };
  update_pet_bounds: { args: PetBounds; result: null };
  set_passthrough_mode: { args: { mode: number }; result: null };
  set_passthrough_active: { args: { active: boolean }; result: null };
  set_cursor_passthrough: { args: { ignore: boolean }; result: null };
  get_input_activity: { args: Record<string, never>; result: InputActivity };
}

export type HostCommand = keyof HostCommands;

export function invoke<C extends HostCommand>(
  command: C,
  ...args: HostCommands[C]['args'] extends Record<string, never> ? [] : [HostCommands[C]['args']]
): Promise<HostCommands[C]['result']> {
  return call('command', command, { ...args[0] }) as Promise<HostCommands[C]['result']>;
}
