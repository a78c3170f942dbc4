import { AnimationState, StringSet } from '@esotericsoftware/spine-webgl';
import { describe, expect, it } from 'vitest';
import { clearInPlace, reusePropertyIds, type StringSetInternals } from './property-ids-reuse';

describe('clearInPlace', () => {
  it('keeps the entries object and answers as a fresh set after a clear', () => {
    const set = new StringSet() as unknown as StringSetInternals & StringSet;
    set.addAll(['0|1', '1|1']);
    clearInPlace(set);
    const entries = set.entries;
    expect(set.add('2|3')).toBe(true);
    for (let round = 0; round < 3; round++) {
      set.clear();
      expect(set.entries).toBe(entries);
      expect(set.size).toBe(0);
      expect(['0|1', '1|1', '2|3'].map((id) => Boolean(set.contains(id)))).toEqual([false, false, false]);
      expect(set.addAll(['0|1', '2|3'])).toBe(true);
      expect(set.addAll(['2|3', '0|1'])).toBe(false);
      expect(set.size).toBe(2);
    }
  });

  it('reaches the set an animation state clears on each switch', () => {
    const state = new AnimationState({ skeletonData: { animations: [] }, defaultMix: 0 } as never);
    const set = (state as unknown as { propertyIDs: StringSetInternals }).propertyIDs;
    reusePropertyIds(state);
    const entries = set.entries;
    set.add('0|1');
    set.clear();
    expect(set.entries).toBe(entries);
  });
});
