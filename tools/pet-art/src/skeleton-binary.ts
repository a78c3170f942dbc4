// Writes a SkeletonDef in the 4.0 binary layout: header, shared strings,
// bones, slots, the default skin with region attachments, and animations.
import { createHash } from 'node:crypto';
import { BinaryOutput, StringTable } from './binary-output';
import type { AnimationDef, BoneTimeline, Curve, Key, SkeletonDef, SlotTimeline } from './skeleton-model';
import { setupBounds } from './setup-bounds';

const ATTACHMENT_REGION = 0;
const BONE_TYPES = { rotate: 0, translate: 1, scale: 4 } as const;
const SLOT_ATTACHMENT = 0;
const SLOT_ALPHA = 5;
const CURVE_LINEAR = 0;
const CURVE_STEPPED = 1;
const CURVE_BEZIER = 2;
const WHITE = 0xffffffff | 0;
const NO_DARK_COLOR = -1;

/** Bezier handles as fractions of the segment, like CSS timing functions. */
const HANDLES: Record<Exclude<Curve, 'linear' | 'stepped'>, [number, number, number, number]> = {
  ease: [0.42, 0, 0.58, 1],
  easeIn: [0.42, 0, 1, 1],
  easeOut: [0, 0, 0.58, 1],
};

export function writeSkeleton(def: SkeletonDef): Uint8Array {
  const strings = new StringTable();
  const body = new BinaryOutput();
  const boneIndex = indexOf(def.bones.map((b) => b.name), 'bone');
  const slotIndex = indexOf(def.slots.map((s) => s.name), 'slot');

  body.varint(def.bones.length);
  def.bones.forEach((bone, i) => {
    body.string(bone.name);
    if (i > 0) body.varint(boneIndex(bone.parent ?? ''));
    else if (bone.parent !== null) throw new Error('the first bone must be the root');
    body
      .float(bone.rotation ?? 0)
      .float(bone.x)
      .float(bone.y)
      .float(1)
      .float(1)
      .float(0)
      .float(0)
      .float(bone.length ?? 0)
      .varint(0) // transform mode: normal
      .boolean(false) // skin required
      .int32(bone.color ?? (0x9b9b9bff | 0));
  });

  body.varint(def.slots.length);
  for (const slot of def.slots) {
    body.string(slot.name).varint(boneIndex(slot.bone)).int32(slot.color ?? WHITE).int32(NO_DARK_COLOR);
    if (slot.attachment !== null && !slot.attachments.some((a) => a.name === slot.attachment)) {
      throw new Error(`slot ${slot.name} shows unknown attachment ${slot.attachment}`);
    }
    body.varint(strings.ref(slot.attachment)).varint(0); // blend mode: normal
  }

  body.varint(0).varint(0).varint(0); // IK, transform and path constraints

  const skinned = def.slots.filter((slot) => slot.attachments.length > 0);
  body.varint(skinned.length);
  for (const slot of skinned) {
    body.varint(slotIndex(slot.name)).varint(slot.attachments.length);
    for (const a of slot.attachments) {
      body
        .varint(strings.ref(a.name))
        .varint(0) // attachment name: same as the key
        .byte(ATTACHMENT_REGION)
        .varint(strings.ref(a.path ?? null))
        .float(a.rotation ?? 0)
        .float(a.x)
        .float(a.y)
        .float(a.scaleX ?? 1)
        .float(a.scaleY ?? 1)
        .float(a.width)
        .float(a.height)
        .int32(a.color ?? WHITE);
    }
  }
  body.varint(0); // no further skins
  body.varint(0); // events

  body.varint(def.animations.length);
  for (const animation of def.animations) writeAnimation(body, animation, strings, boneIndex, slotIndex, def);

  const bounds = setupBounds(def);
  const head = new BinaryOutput();
  const hash = createHash('sha1').update(body.toUint8Array()).digest();
  head.int32(hash.readInt32BE(0)).int32(hash.readInt32BE(4));
  head.string(def.version).float(bounds.x).float(bounds.y).float(bounds.width).float(bounds.height);
  head.boolean(true).float(def.fps).string(def.imagesPath).string('');
  head.varint(strings.entries.length);
  for (const name of strings.entries) head.string(name);
  return head.append(body).toUint8Array();
}

function writeAnimation(
  out: BinaryOutput,
  animation: AnimationDef,
  strings: StringTable,
  boneIndex: (name: string) => number,
  slotIndex: (name: string) => number,
  def: SkeletonDef,
): void {
  out.string(animation.name).varint(animation.bones.length + animation.slots.length);

  const bySlot = groupBy(animation.slots, (t) => t.slot);
  out.varint(bySlot.size);
  for (const [slot, timelines] of bySlot) {
    out.varint(slotIndex(slot)).varint(timelines.length);
    for (const timeline of timelines) writeSlotTimeline(out, timeline, strings, def);
  }

  const byBone = groupBy(animation.bones, (t) => t.bone);
  out.varint(byBone.size);
  for (const [bone, timelines] of byBone) {
    out.varint(boneIndex(bone)).varint(timelines.length);
    for (const timeline of timelines) writeBoneTimeline(out, timeline);
  }

  // IK, transform, path and deform timelines, draw order keys, event keys.
  out.varint(0).varint(0).varint(0).varint(0).varint(0).varint(0);
}

function writeSlotTimeline(out: BinaryOutput, timeline: SlotTimeline, strings: StringTable, def: SkeletonDef): void {
  checkTimes(timeline.keys, `slot ${timeline.slot}`);
  if (timeline.type === 'attachment') {
    const slot = def.slots.find((s) => s.name === timeline.slot)!;
    out.byte(SLOT_ATTACHMENT).varint(timeline.keys.length);
    for (const key of timeline.keys) {
      if (key.value !== null && !slot.attachments.some((a) => a.name === key.value)) {
        throw new Error(`slot ${slot.name} has no attachment ${key.value}`);
      }
      out.float(key.time).varint(strings.ref(key.value));
    }
    return;
  }
  const keys = timeline.keys.map((k) => ({ ...k, value: [k.value] }));
  out.byte(SLOT_ALPHA).varint(keys.length).varint(bezierCount(keys, 1));
  writeCurvedKeys(out, keys, (value) => out.byte(Math.round(Math.min(1, Math.max(0, value[0])) * 255)));
}

function writeBoneTimeline(out: BinaryOutput, timeline: BoneTimeline): void {
  checkTimes(timeline.keys, `bone ${timeline.bone}`);
  const keys = timeline.keys.map((k) => ({ ...k, value: typeof k.value === 'number' ? [k.value] : k.value }));
  const width = timeline.type === 'rotate' ? 1 : 2;
  if (keys.some((k) => k.value.length !== width)) throw new Error(`bone ${timeline.bone}: ${timeline.type} keys need ${width} values`);
  out.byte(BONE_TYPES[timeline.type]).varint(keys.length).varint(bezierCount(keys, width));
  writeCurvedKeys(out, keys, (value) => value.forEach((v) => out.float(v)));
}

/**
 * Each key after the first is followed by the curve of the segment that ends
 * at it: a curve byte, and for a Bezier four numbers per value.
 */
function writeCurvedKeys(out: BinaryOutput, keys: Key<number[]>[], writeValue: (value: number[]) => void): void {
  keys.forEach((key, i) => {
    out.float(key.time);
    writeValue(key.value);
    if (i === 0) return;
    const from = keys[i - 1];
    const curve = from.curve ?? 'ease';
    if (curve === 'linear') out.byte(CURVE_LINEAR);
    else if (curve === 'stepped') out.byte(CURVE_STEPPED);
    else {
      out.byte(CURVE_BEZIER);
      const [x1, y1, x2, y2] = HANDLES[curve];
      const dt = key.time - from.time;
      from.value.forEach((v1, c) => {
        const dv = key.value[c] - v1;
        out.float(from.time + x1 * dt).float(v1 + y1 * dv).float(from.time + x2 * dt).float(v1 + y2 * dv);
      });
    }
  });
}

/** The reader sizes its curve table from this count, so it must be exact. */
function bezierCount(keys: Key<number[]>[], width: number): number {
  let segments = 0;
  for (let i = 0; i < keys.length - 1; i++) {
    const curve = keys[i].curve ?? 'ease';
    if (curve !== 'linear' && curve !== 'stepped') segments++;
  }
  return segments * width;
}

function checkTimes(keys: Key<unknown>[], what: string): void {
  if (keys.length === 0) throw new Error(`${what}: a timeline needs keys`);
  for (let i = 1; i < keys.length; i++) {
    if (!(keys[i].time > keys[i - 1].time)) throw new Error(`${what}: key times must increase`);
  }
}

function indexOf(names: string[], what: string): (name: string) => number {
  return (name) => {
    const index = names.indexOf(name);
    if (index < 0) throw new Error(`unknown ${what} ${name}`);
    return index;
  };
}

function groupBy<T>(items: T[], key: (item: T) => string): Map<string, T[]> {
  const groups = new Map<string, T[]>();
  for (const item of items) {
    const k = key(item);
    groups.set(k, [...(groups.get(k) ?? []), item]);
  }
  return groups;
}
