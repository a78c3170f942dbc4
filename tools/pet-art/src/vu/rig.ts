// vu's bones and slots. Positions are given in world units at the setup pose
// (y up, the ground at 0) and turned into parent-relative offsets here.
import type { BoneDef, RegionDef, SlotDef } from '../skeleton-model';
import type { Part } from '../texture-page';
import { VU_PARTS } from './parts';

interface BonePlace {
  name: string;
  parent: string | null;
  at: [number, number];
}

const BONES: BonePlace[] = [
  { name: 'root', parent: null, at: [0, 0] },
  { name: 'move', parent: 'root', at: [0, 0] },
  { name: 'foot_l', parent: 'move', at: [-36, 15] },
  { name: 'foot_r', parent: 'move', at: [36, 15] },
  { name: 'prop', parent: 'move', at: [0, 46] },
  { name: 'body', parent: 'move', at: [0, 14] },
  { name: 'tail', parent: 'body', at: [-66, 44] },
  { name: 'arm_l', parent: 'body', at: [-60, 104] },
  { name: 'arm_r', parent: 'body', at: [60, 104] },
  { name: 'head', parent: 'body', at: [0, 138] },
  { name: 'ear_l', parent: 'head', at: [-74, 296] },
  { name: 'ear_r', parent: 'head', at: [74, 296] },
  { name: 'sprout', parent: 'head', at: [0, 326] },
  { name: 'eye_l', parent: 'head', at: [-49, 218] },
  { name: 'eye_r', parent: 'head', at: [49, 218] },
  { name: 'brow_l', parent: 'head', at: [-48, 262] },
  { name: 'brow_r', parent: 'head', at: [48, 262] },
  { name: 'mouth', parent: 'head', at: [0, 190] },
  { name: 'cheek_l', parent: 'head', at: [-80, 192] },
  { name: 'cheek_r', parent: 'head', at: [80, 192] },
  { name: 'band', parent: 'head', at: [0, 280] },
  { name: 'band_tail', parent: 'head', at: [100, 284] },
  { name: 'sweat', parent: 'head', at: [98, 272] },
  { name: 'mark', parent: 'head', at: [128, 328] },
  { name: 'heart_l', parent: 'head', at: [-122, 300] },
  { name: 'heart_r', parent: 'head', at: [124, 286] },
  { name: 'z1', parent: 'head', at: [112, 296] },
  { name: 'z2', parent: 'head', at: [112, 296] },
  { name: 'z3', parent: 'head', at: [112, 296] },
];

export function vuBones(): BoneDef[] {
  const world = new Map(BONES.map((b) => [b.name, b.at]));
  return BONES.map((b) => {
    const [px, py] = b.parent === null ? [0, 0] : world.get(b.parent)!;
    return { name: b.name, parent: b.parent, x: b.at[0] - px, y: b.at[1] - py };
  });
}

const partSize = new Map<string, Part>(VU_PARTS.map((p) => [p.name, p]));

/** A region attachment showing `part`, its centre at `offset` from the bone. */
function region(part: string, offset: [number, number] = [0, 0], extra: Partial<RegionDef> = {}, name = part): RegionDef {
  const p = partSize.get(part);
  if (!p) throw new Error(`no part ${part}`);
  return { name, path: name === part ? undefined : part, x: offset[0], y: offset[1], width: p.width, height: p.height, ...extra };
}

const mirrored = { scaleX: -1 };

function slot(name: string, bone: string, shown: string | null, attachments: RegionDef[]): SlotDef {
  return { name, bone, attachment: shown, attachments };
}

const EYES = ['eye_open', 'eye_happy', 'eye_closed', 'eye_focus'];
const MOUTHS = ['mouth_smile', 'mouth_open', 'mouth_tongue', 'mouth_o', 'mouth_wavy', 'mouth_flat'];

/** Back to front. */
export function vuSlots(): SlotDef[] {
  return [
    slot('tail', 'tail', 'tail', [region('tail', [-20, 8])]),
    slot('ear_l', 'ear_l', 'ear', [region('ear', [-14, 26], { rotation: 24 })]),
    slot('ear_r', 'ear_r', 'ear', [region('ear', [14, 26], { rotation: -24, ...mirrored })]),
    slot('sprout', 'sprout', 'sprout', [region('sprout', [0, 22])]),
    slot('foot_l', 'foot_l', 'foot', [region('foot')]),
    slot('foot_r', 'foot_r', 'foot', [region('foot', [0, 0], mirrored)]),
    slot('body', 'body', 'body', [region('body', [0, 70])]),
    slot('head', 'head', 'head', [region('head', [0, 94])]),
    slot('band', 'band', null, [region('band')]),
    slot('band_tail', 'band_tail', null, [region('band_tail', [24, -6])]),
    slot('cheek_l', 'cheek_l', 'cheek', [region('cheek')]),
    slot('cheek_r', 'cheek_r', 'cheek', [region('cheek', [0, 0], mirrored)]),
    slot('eye_l', 'eye_l', 'eye_open', EYES.map((e) => region(e))),
    slot('eye_r', 'eye_r', 'eye_open', EYES.map((e) => region(e, [0, 0], e === 'eye_open' || e === 'eye_focus' ? {} : mirrored))),
    slot('brow_l', 'brow_l', null, [region('brow')]),
    slot('brow_r', 'brow_r', null, [region('brow', [0, 0], mirrored)]),
    slot('mouth', 'mouth', 'mouth_smile', MOUTHS.map((m) => region(m))),
    slot('sweat', 'sweat', null, [region('sweat', [0, 0], { scaleX: 1.3, scaleY: 1.3 })]),
    slot('keyboard', 'prop', null, [region('keyboard')]),
    slot('paw_l', 'arm_l', 'paw', [region('paw', [-20, -26])]),
    slot('paw_r', 'arm_r', 'paw', [region('paw', [20, -26], mirrored)]),
    slot('mark', 'mark', null, [region('mark')]),
    slot('heart_l', 'heart_l', null, [region('heart', [0, 0], { rotation: 12, scaleX: 1.35, scaleY: 1.35 })]),
    slot('heart_r', 'heart_r', null, [region('heart', [0, 0], { rotation: -12, scaleX: 1.2, scaleY: 1.2 })]),
    slot('z1', 'z1', null, [region('z', [0, 0], { scaleX: 1.2, scaleY: 1.2 })]),
    slot('z2', 'z2', null, [region('z')]),
    slot('z3', 'z3', null, [region('z', [0, 0], { scaleX: 0.85, scaleY: 0.85 })]),
  ];
}

/** Slots whose attachment an animation may change; every animation sets them all. */
export const EXPRESSION_SLOTS = [
  'eye_l', 'eye_r', 'mouth', 'brow_l', 'brow_r', 'band', 'band_tail', 'sweat', 'keyboard',
  'mark', 'heart_l', 'heart_r', 'z1', 'z2', 'z3',
] as const;
export type ExpressionSlot = (typeof EXPRESSION_SLOTS)[number];
