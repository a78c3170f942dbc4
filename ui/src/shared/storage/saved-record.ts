// The saved form of a store: one local-storage value holding
// {"state": {...saved fields}, "version": 0}. Restoring follows fixed rules:
// a record that is absent, unreadable or not a JSON object leaves the
// defaults, and so does one whose version is a number other than 0 (there is
// no migration). The field-by-field merge is each store's own.
import type { PersistStorage, StorageValue } from 'zustand/middleware';
import { readKey, writeKey, removeKey } from './local-storage';

export const SAVED_VERSION = 0;

export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Parses a saved record; null means "keep the defaults". */
export function parseSavedRecord(text: string | null): Record<string, unknown> | null {
  if (text === null) return null;
  let record: unknown;
  try {
    record = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(record)) return null;
  if (typeof record.version === 'number' && record.version !== SAVED_VERSION) return null;
  return isObject(record.state) ? record.state : {};
}

/**
 * The store's saved fields through local storage. A store is saved on every
 * change of any field, also of those it does not save (the pet's input flags
 * change with each burst of keys and clicks), so a record is written only
 * when its text differs from the stored one.
 */
export function savedRecordStorage<S>(): PersistStorage<S> {
  return {
    getItem: (name) => {
      const state = parseSavedRecord(readKey(name));
      return state === null ? null : ({ state, version: SAVED_VERSION } as StorageValue<S>);
    },
    setItem: (name, value) => {
      const text = JSON.stringify({ state: value.state, version: SAVED_VERSION });
      if (readKey(name) !== text) writeKey(name, text);
    },
    removeItem: (name) => removeKey(name),
  };
}
