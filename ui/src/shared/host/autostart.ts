// Starting the program when the user signs in to the desktop. Each call
// answers from the host's autostart entry, or fails with the host's error text.
import { callHost, valueOf } from './call-host';

export const autostart = {
  isEnabled: async () => valueOf(await callHost('autostart:is_enabled')),
  enable: async () => void valueOf(await callHost('autostart:enable')),
  disable: async () => void valueOf(await callHost('autostart:disable')),
};
