// The subset of a 4.0 skeleton the pet needs: bones, slots, region
// attachments in the default skin, and animations made of bone and slot
// timelines.

export interface BoneDef {
  name: string;
  parent: string | null;
  /** Position relative to the parent bone, in world units, y up. */
  x: number;
  y: number;
  rotation?: number;
  length?: number;
  color?: number;
}

export interface RegionDef {
  /** Name of the attachment within its slot. */
  name: string;
  /** Atlas region; the attachment name when absent. */
  path?: string;
  /** Centre relative to the slot's bone. */
  x: number;
  y: number;
  rotation?: number;
  scaleX?: number;
  scaleY?: number;
  width: number;
  height: number;
  color?: number;
}

export interface SlotDef {
  name: string;
  bone: string;
  /** Attachment shown in the setup pose; null for none. */
  attachment: string | null;
  attachments: RegionDef[];
  color?: number;
}

/** Segment shape between a key and the next one. */
export type Curve = 'linear' | 'stepped' | 'ease' | 'easeIn' | 'easeOut';

export interface Key<V> {
  time: number;
  value: V;
  /** Shape of the segment that leaves this key; ease by default. */
  curve?: Curve;
}

export type BoneTimelineType = 'rotate' | 'translate' | 'scale';

export interface BoneTimeline {
  bone: string;
  type: BoneTimelineType;
  /** rotate: degrees; translate and scale: [x, y]. */
  keys: Key<number | [number, number]>[];
}

export type SlotTimeline =
  | { slot: string; type: 'attachment'; keys: Key<string | null>[] }
  | { slot: string; type: 'alpha'; keys: Key<number>[] };

export interface AnimationDef {
  name: string;
  duration: number;
  bones: BoneTimeline[];
  slots: SlotTimeline[];
}

export interface SkeletonDef {
  /** Editor version the file claims to come from. */
  version: string;
  fps: number;
  imagesPath: string;
  bones: BoneDef[];
  /** In draw order, back to front. */
  slots: SlotDef[];
  animations: AnimationDef[];
}
