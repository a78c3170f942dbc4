// On every animation switch the skeleton runtime's animation state clears the
// set of property ids that its tracks key, by giving the set a new object, and
// fills it again: some thirty keys, a fresh dictionary each time. The ids are
// the skeleton's own, a fixed handful, so the set can keep its keys and mark
// them absent instead.
import type { AnimationState } from '@esotericsoftware/spine-webgl';

/** The runtime's (4.0.31) string set; its types call the animation state's field private. */
export interface StringSetInternals {
  entries: Record<string, boolean>;
  size: number;
  add(value: string): boolean;
  clear(): void;
}

/** Sets `state` up to clear its property-id set in place. */
export function reusePropertyIds(state: AnimationState): void {
  clearInPlace((state as unknown as { propertyIDs: StringSetInternals }).propertyIDs);
}

/** Makes `set.clear()` mark every key absent instead of replacing the entries object. */
export function clearInPlace(set: StringSetInternals): void {
  const keys: string[] = Object.keys(set.entries);
  const add = set.add.bind(set);
  Object.defineProperty(set, 'add', {
    value(value: string): boolean {
      if (!(value in set.entries)) keys.push(value);
      return add(value);
    },
  });
  Object.defineProperty(set, 'clear', {
    value(): void {
      for (const key of keys) set.entries[key] = false;
      set.size = 0;
    },
  });
}
