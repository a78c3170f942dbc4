// Local storage that never throws: the web view may refuse to open it (private
// mode, a full disk, a broken profile), and the page must keep working in
// memory then. The storage object is looked up on every access because merely
// touching `window.localStorage` can be what throws.

function openStorage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function readKey(key: string): string | null {
  try {
    return openStorage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string): void {
  try {
    openStorage()?.setItem(key, value);
  } catch {
    // A full or closed storage only loses the setting for the next start.
  }
}

export function removeKey(key: string): void {
  try {
    openStorage()?.removeItem(key);
  } catch {
    // As above.
  }
}

/** The part of Web Storage that records saved whole use; `setItem` may throw when the quota is full. */
export type KeyValueStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/**
 * The page's local storage for modules that must know when a write was
 * refused: reads and removals never throw, `setItem` does.
 */
export const pageStorage: KeyValueStorage = {
  getItem: readKey,
  setItem: (key, value) => {
    const storage = openStorage();
    if (!storage) throw new Error('local storage cannot be opened');
    storage.setItem(key, value);
  },
  removeItem: removeKey,
};
