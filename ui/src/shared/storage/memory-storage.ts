// Key-value storage held in memory, for tests of modules that save records
// whole; it can be told to refuse writes as a full quota does.
import type { KeyValueStorage } from './local-storage';

export class MemoryStorage implements KeyValueStorage {
  readonly items = new Map<string, string>();
  /** When set, every write throws as a full quota does. */
  full = false;
  getItem = (key: string) => this.items.get(key) ?? null;
  setItem = (key: string, value: string) => {
    if (this.full) throw new DOMException('quota exceeded', 'QuotaExceededError');
    this.items.set(key, value);
  };
  removeItem = (key: string) => void this.items.delete(key);
}
