// Axis-aligned box around the attachments shown in the setup pose, with bones
// at their setup positions and rotations.
import type { SkeletonDef } from './skeleton-model';

export interface Bounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Frame {
  x: number;
  y: number;
  rotation: number;
}

export function boneFrames(def: SkeletonDef): Map<string, Frame> {
  const frames = new Map<string, Frame>();
  for (const bone of def.bones) {
    const parent = bone.parent === null ? { x: 0, y: 0, rotation: 0 } : frames.get(bone.parent);
    if (!parent) throw new Error(`bone ${bone.name} comes before its parent ${bone.parent}`);
    const [x, y] = rotate(bone.x, bone.y, parent.rotation);
    frames.set(bone.name, { x: parent.x + x, y: parent.y + y, rotation: parent.rotation + (bone.rotation ?? 0) });
  }
  return frames;
}

export function setupBounds(def: SkeletonDef): Bounds {
  const frames = boneFrames(def);
  let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  for (const slot of def.slots) {
    const a = slot.attachments.find((att) => att.name === slot.attachment);
    if (!a) continue;
    const bone = frames.get(slot.bone)!;
    const [cx, cy] = rotate(a.x, a.y, bone.rotation);
    const angle = bone.rotation + (a.rotation ?? 0);
    for (const [sx, sy] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
      const [dx, dy] = rotate((sx * a.width * Math.abs(a.scaleX ?? 1)) / 2, (sy * a.height * Math.abs(a.scaleY ?? 1)) / 2, angle);
      const px = bone.x + cx + dx, py = bone.y + cy + dy;
      minX = Math.min(minX, px); maxX = Math.max(maxX, px);
      minY = Math.min(minY, py); maxY = Math.max(maxY, py);
    }
  }
  if (minX === Infinity) return { x: 0, y: 0, width: 0, height: 0 };
  return { x: minX, y: minY, width: maxX - minX, height: maxY - minY };
}

function rotate(x: number, y: number, degrees: number): [number, number] {
  const r = (degrees * Math.PI) / 180;
  return [x * Math.cos(r) - y * Math.sin(r), x * Math.sin(r) + y * Math.cos(r)];
}
