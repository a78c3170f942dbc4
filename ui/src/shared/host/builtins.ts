// The shell's built-in operations the page is allowed to use.
import { call } from './transport';

const builtin = <T>(name: string, args: Record<string, unknown> = {}) => call('builtin', name, args) as Promise<T>;

export interface PhysicalPosition { x: number; y: number }
export interface PhysicalSize { width: number; height: number }

export const app = {
  getVersion: () => builtin<string>('app:version'),
  getIdentifier: () => builtin<string>('app:identifier'),
};

export const petWindow = {
  isVisible: () => builtin<boolean>('window:is_visible'),
  outerPosition: () => builtin<PhysicalPosition>('window:outer_position'),
  innerSize: () => builtin<PhysicalSize>('window:inner_size'),
  scaleFactor: () => builtin<number>('window:scale_factor'),
  show: () => builtin<null>('window:show'),
  hide: () => builtin<null>('window:hide'),
  setFocus: () => builtin<null>('window:set_focus'),
  setPosition: (position: PhysicalPosition) => builtin<null>('window:set_position', { ...position }),
  setSize: (size: PhysicalSize) => builtin<null>('window:set_size', { ...size }),
  setIgnoreCursorEvents: (ignore: boolean) => builtin<null>('window:set_ignore_cursor_events', { ignore }),
};

/** The desktop's per-user secret store, holding credentials by name. */
export const secretStore = {
  get: (name: string) => builtin<string | null>('secret:get', { name }),
  set: (name: string, value: string) => builtin<null>('secret:set', { name, value }),
  remove: (name: string) => builtin<null>('secret:remove', { name }),
};
