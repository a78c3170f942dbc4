// Builds an AnimationDef from short key lists. Every timeline is closed with
// a key at the animation's end (holding its last value), so all timelines of
// an animation end together and a loop wraps without a jump in time.
import type { AnimationDef, BoneTimeline, BoneTimelineType, Curve, Key, SlotTimeline } from './skeleton-model';

export type KeyTuple<V> = [time: number, value: V, curve?: Curve];
type Pair = [number, number];

export class AnimationBuilder {
  private readonly bones: BoneTimeline[] = [];
  private readonly slots: SlotTimeline[] = [];

  constructor(
    readonly name: string,
    readonly duration: number,
  ) {}

  rotate(bone: string, keys: KeyTuple<number>[]): this {
    return this.bone(bone, 'rotate', keys);
  }

  translate(bone: string, keys: KeyTuple<Pair>[]): this {
    return this.bone(bone, 'translate', keys);
  }

  scale(bone: string, keys: KeyTuple<Pair>[]): this {
    return this.bone(bone, 'scale', keys);
  }

  attachment(slot: string, keys: KeyTuple<string | null>[]): this {
    this.slots.push({ slot, type: 'attachment', keys: this.close(keys) });
    return this;
  }

  alpha(slot: string, keys: KeyTuple<number>[]): this {
    this.slots.push({ slot, type: 'alpha', keys: this.close(keys) });
    return this;
  }

  build(): AnimationDef {
    return { name: this.name, duration: this.duration, bones: this.bones, slots: this.slots };
  }

  private bone(bone: string, type: BoneTimelineType, keys: KeyTuple<number | Pair>[]): this {
    if (this.bones.some((t) => t.bone === bone && t.type === type)) throw new Error(`${this.name}: two ${type} timelines for ${bone}`);
    this.bones.push({ bone, type, keys: this.close(keys) });
    return this;
  }

  private close<V>(tuples: KeyTuple<V>[]): Key<V>[] {
    const keys = tuples.map(([time, value, curve]) => ({ time: round(time), value, ...(curve ? { curve } : {}) }));
    const last = keys[keys.length - 1];
    if (last.time > this.duration + 1e-6) throw new Error(`${this.name}: key at ${last.time} after the end`);
    if (keys[0].time !== 0) keys.unshift({ time: 0, value: keys[0].value });
    if (last.time < this.duration) keys.push({ time: this.duration, value: last.value });
    return keys;
  }
}

function round(time: number): number {
  return Math.round(time * 10000) / 10000;
}

/** Samples `value(t)` over [0, duration] every `step` seconds and at `extra` times, joined linearly. */
export function sampled<V>(duration: number, step: number, value: (t: number) => V, extra: number[] = []): KeyTuple<V>[] {
  const times = new Set<number>();
  for (let t = 0; t < duration - 1e-6; t += step) times.add(round(t));
  for (const t of extra) if (t > 0 && t < duration) times.add(round(t));
  times.add(duration);
  return [...times].sort((a, b) => a - b).map((t) => [t, value(t), 'linear']);
}
