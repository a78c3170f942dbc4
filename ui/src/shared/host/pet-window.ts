// The pet window's own operations. Each call answers the host's value, or
// fails with the host's error text.
import { callHost, valueOf } from './call-host';
import type { PhysicalPosition, PhysicalSize } from './host-calls';

export const petWindow = {
  isVisible: async () => valueOf(await callHost('window:is_visible')),
  outerPosition: async () => valueOf(await callHost('window:outer_position')),
  innerSize: async () => valueOf(await callHost('window:inner_size')),
  scaleFactor: async () => valueOf(await callHost('window:scale_factor')),
  show: async () => valueOf(await callHost('window:show')),
  hide: async () => valueOf(await callHost('window:hide')),
  setFocus: async () => valueOf(await callHost('window:set_focus')),
  setPosition: async (position: PhysicalPosition) => valueOf(await callHost('window:set_position', { ...position })),
  setSize: async (size: PhysicalSize) => valueOf(await callHost('window:set_size', { ...size })),
  setIgnoreCursorEvents: async (ignore: boolean) =>
    valueOf(await callHost('window:set_ignore_cursor_events', { ignore })),
};
