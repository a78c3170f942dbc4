// Starting the program when the user signs in to the desktop. Each call
// answers from the host's autostart entry, or fails with the host's error text.
import { call } from './transport';

export const autostart = {
  isEnabled: () => call('builtin', 'autostart:is_enabled') as Promise<boolean>,
  enable: () => call('builtin', 'autostart:enable').then(() => undefined),
  disable: () => call('builtin', 'autostart:disable').then(() => undefined),
};
