import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  AlphaTimeline, CurveTimeline, MixBlend, MixDirection, RotateTimeline, ScaleTimeline, Skeleton, TranslateTimeline,
  type Animation, type SkeletonData, type Timeline,
} from '@esotericsoftware/spine-core';
import { describe, expect, it } from 'vitest';
import { buildBlob, buildVu } from '../src/generate';
import { readWithRuntime } from './read-with-runtime';

const assets = fileURLToPath(new URL('../../../ui/assets/', import.meta.url));
const shipped = {
  skel: new Uint8Array(readFileSync(`${assets}dozavidivid.skel`)),
  atlas: readFileSync(`${assets}dozavidivid.atlas`, 'utf8'),
  png: readFileSync(`${assets}dozavidivid.png`),
};

const LOOPS = ['idle', 'typing', 'sleepy', 'working', 'worried'];
const ONE_SHOTS = ['click', 'alert', 'happy'];

describe('the shipped skeleton read by the 4.0.31 runtime', () => {
  const { data, consumed } = readWithRuntime(shipped.skel, shipped.atlas);

  it('is read to its last byte, as a 4.0 file with non-essential data', () => {
    expect(consumed).toBe(shipped.skel.length);
    expect({ version: data.version, fps: data.fps }).toEqual({ version: '4.0.64', fps: 30 });
  });

  it('has idle first and every animation the pet asks for', () => {
    expect(data.animations.map((a) => a.name)).toEqual(['idle', 'typing', 'click', 'sleepy', 'working', 'alert', 'worried', 'happy']);
  });

  it.each([...LOOPS, ...ONE_SHOTS])('%s: every timeline ends with the animation', (name) => {
    const animation = data.findAnimation(name)!;
    const ends = new Set(animation.timelines.map((t) => t.getDuration()));
    expect([...ends]).toEqual([animation.duration]);
  });

  it.each(LOOPS)('%s loops without a jump', (name) => {
    const animation = data.findAnimation(name)!;
    expect(poseAt(data, animation, animation.duration)).toEqual(poseAt(data, animation, 0));
  });

  it.each([...LOOPS, ...ONE_SHOTS])('%s: every curve stays between the keys it joins', (name) => {
    const skeleton = new Skeleton(data);
    const strays: string[] = [];
    for (const timeline of data.findAnimation(name)!.timelines) {
      if (!(timeline instanceof CurveTimeline)) continue;
      const entries = timeline.getFrameEntries();
      const frames = timeline.frames;
      for (let f = 0; f + entries < frames.length; f += entries) {
        const [t1, t2] = [frames[f], frames[f + entries]];
        for (const share of [0.1, 0.3, 0.5, 0.7, 0.9]) {
          const values = valuesAt(skeleton, timeline, t1 + (t2 - t1) * share);
          values.forEach((v, i) => {
            const [a, b] = [frames[f + 1 + i], frames[f + entries + 1 + i]];
            if (v < Math.min(a, b) - 1e-3 || v > Math.max(a, b) + 1e-3) strays.push(`${timeline.getPropertyIds()[0]} at ${t1}: ${v} outside ${a}..${b}`);
          });
        }
      }
    }
    expect(strays).toEqual([]);
  });

  it('shows no prop or effect in the setup pose', () => {
    const skeleton = new Skeleton(data);
    skeleton.setToSetupPose();
    const shown = skeleton.slots.filter((s) => s.getAttachment() !== null).map((s) => s.data.name);
    expect(shown).not.toEqual(expect.arrayContaining(['keyboard']));
    for (const effect of ['mark', 'sweat', 'z1', 'heart_l', 'band', 'brow_l']) expect(shown).not.toContain(effect);
  });
});

describe('the shipped page', () => {
  it('is premultiplied: no colour channel exceeds its alpha, and soft edges are darkened', async () => {
    const { PNG } = await import('pngjs');
    const page = PNG.sync.read(shipped.png);
    let above = 0, soft = 0;
    for (let i = 0; i < page.data.length; i += 4) {
      const [r, g, b, a] = page.data.subarray(i, i + 4);
      if (r > a || g > a || b > a) above++;
      if (a > 0 && a < 200) soft++;
    }
    expect(above).toBe(0);
    expect(soft).toBeGreaterThan(100);
    expect(shipped.atlas).toMatch(new RegExp(`^dozavidivid.png\nsize:${page.width},${page.height}\nfilter:Linear,Linear\npma:true\n`));
  });

  it('holds every region inside the page without overlaps', () => {
    const { atlas } = readWithRuntime(shipped.skel, shipped.atlas);
    const [page] = atlas.pages;
    const boxes = atlas.regions.map((r) => ({ name: r.name, x: r.x, y: r.y, w: r.width, h: r.height }));
    for (const b of boxes) expect(b.x >= 0 && b.y >= 0 && b.x + b.w <= page.width && b.y + b.h <= page.height).toBe(true);
    const overlapping = boxes.flatMap((a, i) =>
      boxes.slice(i + 1).filter((b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h).map((b) => `${a.name}/${b.name}`),
    );
    expect(overlapping).toEqual([]);
  });
});

describe('the generator', () => {
  it('reproduces the committed files (the page image pixel for pixel)', async () => {
    const { PNG } = await import('pngjs');
    const fresh = buildVu();
    expect(Buffer.from(fresh.skel).equals(Buffer.from(shipped.skel))).toBe(true);
    expect(fresh.atlas).toBe(shipped.atlas);
    expect(PNG.sync.read(fresh.png).data.equals(PNG.sync.read(shipped.png).data)).toBe(true);
  });

  it('makes the test character without idle, read to its last byte', () => {
    const blob = buildBlob();
    const { data, consumed } = readWithRuntime(blob.skel, blob.atlas);
    expect(consumed).toBe(blob.skel.length);
    expect(data.animations.map((a) => a.name)).toEqual(['wiggle', 'alert']);
  });
});

/** Local bone transforms and slot attachments and colours after applying `animation` at `time`. */
function poseAt(data: SkeletonData, animation: Animation, time: number) {
  const skeleton = new Skeleton(data);
  skeleton.setToSetupPose();
  animation.apply(skeleton, time, time, false, [], 1, MixBlend.setup, MixDirection.mixIn);
  const r = (v: number) => Math.round(v * 1000) / 1000 + 0;
  return {
    bones: skeleton.bones.map((b) => [b.data.name, r(b.x), r(b.y), r(b.rotation), r(b.scaleX), r(b.scaleY)]),
    slots: skeleton.slots.map((s) => [s.data.name, s.getAttachment()?.name ?? null, r(s.color.a)]),
  };
}

function valuesAt(skeleton: Skeleton, timeline: Timeline, time: number): number[] {
  skeleton.setToSetupPose();
  timeline.apply(skeleton, time, time, [], 1, MixBlend.setup, MixDirection.mixIn);
  if (timeline instanceof RotateTimeline) {
    const bone = skeleton.bones[timeline.boneIndex];
    return [bone.rotation - bone.data.rotation];
  }
  if (timeline instanceof TranslateTimeline) {
    const bone = skeleton.bones[timeline.boneIndex];
    return [bone.x - bone.data.x, bone.y - bone.data.y];
  }
  if (timeline instanceof ScaleTimeline) {
    const bone = skeleton.bones[timeline.boneIndex];
    return [bone.scaleX, bone.scaleY];
  }
  if (timeline instanceof AlphaTimeline) return [skeleton.slots[timeline.slotIndex].color.a];
  throw new Error(`no reading for ${timeline.constructor.name}`);
}
