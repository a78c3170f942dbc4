// The tray menu as a desktop panel uses it: a stand-in status-item watcher
// that the program registers with, and items chosen by their labels.
import type { Desktop } from './desktop';
import { waitFor } from './processes';
import { clickMenuItem, menuLayout, startFakeWatcher } from './status-notifier';

export interface TrayMenu {
  /** Chooses the item with this label in the menu of the item registered last (the running program's). */
  choose(label: string): Promise<void>;
  close(): void;
}

const MENU_PATH = '/MenuBar';

/** Start it before the program, so the program finds a watcher to register with. */
export async function startTrayMenu(desktop: Desktop): Promise<TrayMenu> {
  const watcher = await startFakeWatcher(desktop);
  return {
    async choose(label) {
      const { service } = await waitFor('the tray item to register', () => watcher.registrations.at(-1));
      const item = await waitFor(`the tray item "${label}"`, async () => {
        const layout = await menuLayout(watcher, service, MENU_PATH).catch(() => undefined);
        return layout?.children.find((node) => node.properties.label === label);
      });
      await clickMenuItem(watcher, service, MENU_PATH, item.id);
    },
    close: () => watcher.close(),
  };
}
