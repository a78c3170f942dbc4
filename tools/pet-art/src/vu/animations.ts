// vu's eight animations. Loops: idle, typing, sleepy, working, worried.
// One-shots: click, alert, happy.
import { AnimationBuilder, sampled, type KeyTuple } from '../animation-builder';
import type { AnimationDef } from '../skeleton-model';
import { EXPRESSION_SLOTS, type ExpressionSlot } from './rig';

type Shown = string | null | KeyTuple<string | null>[];

const RESTING: Record<ExpressionSlot, string | null> = {
  eye_l: 'eye_open', eye_r: 'eye_open', mouth: 'mouth_smile',
  brow_l: null, brow_r: null, band: null, band_tail: null, sweat: null, keyboard: null,
  mark: null, heart_l: null, heart_r: null, z1: null, z2: null, z3: null,
};

/** Sets every expression slot, so no animation inherits another's face or props. */
function expression(a: AnimationBuilder, shown: Partial<Record<ExpressionSlot, Shown>> & { eyes?: string }): void {
  for (const slot of EXPRESSION_SLOTS) {
    const eyes = slot === 'eye_l' || slot === 'eye_r' ? shown.eyes : undefined;
    const value = shown[slot] !== undefined ? shown[slot] : eyes !== undefined ? eyes : RESTING[slot];
    a.attachment(slot, Array.isArray(value) ? value : [[0, value]]);
  }
}

const both = (left: string, right: string, fn: (bone: string, sign: number) => void) => {
  fn(left, 1);
  fn(right, -1);
};

function idle(): AnimationDef {
  const a = new AnimationBuilder('idle', 3);
  expression(a, {});
  a.scale('body', [[0, [1, 1]], [1.5, [0.985, 1.03]], [3, [1, 1]]]);
  a.translate('head', [[0, [0, 0]], [1.5, [0, 2.5]], [3, [0, 0]]]);
  a.rotate('head', [[0, 0], [0.75, 1.5], [2.25, -1.5], [3, 0]]);
  a.rotate('sprout', [[0, -6], [1.5, 8], [3, -6]]);
  a.rotate('ear_l', [[0, 0], [0.9, 0, 'linear'], [1.0, -9, 'easeOut'], [1.2, 0], [3, 0]]);
  a.rotate('ear_r', [[0, 0], [1.5, 3], [3, 0]]);
  a.rotate('tail', [[0, -8], [0.75, 10], [1.5, -8], [2.25, 10], [3, -8]]);
  both('arm_l', 'arm_r', (arm, s) => a.rotate(arm, [[0, 0], [1.5, 4 * s], [3, 0]]));
  both('eye_l', 'eye_r', (eye) =>
    a.scale(eye, [[0, [1, 1]], [2.2, [1, 1], 'easeIn'], [2.28, [1.05, 0.1], 'easeOut'], [2.38, [1, 1]], [3, [1, 1]]]),
  );
  return a.build();
}

function typing(): AnimationDef {
  const a = new AnimationBuilder('typing', 1.2);
  expression(a, { eyes: 'eye_focus', mouth: 'mouth_tongue', keyboard: 'keyboard' });
  // Paws rest on the keys and tap in turn, each on a slightly different key.
  const tap = (offset: number, xs: number[], sign: number): KeyTuple<[number, number]>[] => {
    const keys: KeyTuple<[number, number]>[] = [];
    const at = (t: number) => (t + offset) % 1.2;
    xs.forEach((x, i) => {
      const start = at(i * 0.3);
      keys.push([start, [sign * x, -8], 'easeIn'], [start + 0.07, [sign * x, -21], 'easeOut'], [start + 0.15, [sign * x, -8]]);
    });
    keys.sort((p, q) => p[0] - q[0]);
    // Close the loop on the pose it opens with.
    if (keys[0][0] > 0) keys.unshift([0, keys[keys.length - 1][1]]);
    else if (keys[keys.length - 1][0] < 1.2) keys.push([1.2, keys[0][1]]);
    return keys;
  };
  a.translate('arm_l', tap(0, [40, 34, 44, 37], 1));
  a.translate('arm_r', tap(0.15, [40, 45, 35, 42], -1));
  both('arm_l', 'arm_r', (arm, s) => a.rotate(arm, [[0, 10 * s]]));
  a.translate('head', [[0, [0, -3]], [0.3, [0, -6]], [0.6, [0, -3]], [0.9, [0, -6]], [1.2, [0, -3]]]);
  a.rotate('head', [[0, -2], [0.6, 2], [1.2, -2]]);
  both('eye_l', 'eye_r', (eye) => a.translate(eye, [[0, [0, -4]]]));
  a.scale('body', [[0, [1, 1]], [0.3, [1.01, 0.985]], [0.6, [1, 1]], [0.9, [1.01, 0.985]], [1.2, [1, 1]]]);
  a.rotate('sprout', [[0, -5], [0.3, 5], [0.6, -5], [0.9, 5], [1.2, -5]]);
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, -4 * s], [0.6, -8 * s], [1.2, -4 * s]]));
  a.rotate('tail', [[0, -10], [0.3, 12], [0.6, -10], [0.9, 12], [1.2, -10]]);
  return a.build();
}

function click(): AnimationDef {
  const a = new AnimationBuilder('click', 0.7);
  expression(a, { mouth: [[0, 'mouth_open'], [0.55, 'mouth_smile']] });
  a.scale('body', [[0, [1, 1]], [0.1, [1.12, 0.86]], [0.25, [0.93, 1.09]], [0.45, [1.06, 0.95]], [0.58, [0.99, 1.01]], [0.7, [1, 1]]]);
  a.translate('move', [[0, [0, 0]], [0.1, [0, 0], 'easeOut'], [0.27, [0, 24], 'easeIn'], [0.43, [0, 0]], [0.7, [0, 0]]]);
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, 0], [0.1, -10 * s], [0.27, 12 * s], [0.45, -5 * s], [0.7, 0]]));
  both('arm_l', 'arm_r', (arm, s) => a.rotate(arm, [[0, 0], [0.1, 8 * s], [0.27, -40 * s], [0.5, -6 * s], [0.7, 0]]));
  both('eye_l', 'eye_r', (eye) => a.scale(eye, [[0, [1, 1]], [0.06, [1.1, 0.2]], [0.16, [1, 1.08]], [0.5, [1, 1]]]));
  a.rotate('sprout', [[0, 0], [0.27, -14], [0.45, 10], [0.7, 0]]);
  return a.build();
}

/** A "z" that rises and grows, fading in and out, once per loop from `phase`. */
function drift(a: AnimationBuilder, bone: string, duration: number, phase: number): void {
  const life = 2.9;
  const local = (t: number) => (((t - phase) % duration) + duration) % duration;
  const progress = (t: number) => Math.min(1, local(t) / life);
  const marks = [phase, phase + 0.45, phase + 2.2, phase + life].map((t) => t % duration);
  a.translate(bone, sampled(duration, 0.25, (t) => {
    const p = progress(t);
    return [Math.round((p * 44 + Math.sin(p * Math.PI * 2) * 7) * 10) / 10, Math.round(p * 62 * 10) / 10];
  }, marks));
  a.scale(bone, sampled(duration, 0.25, (t) => {
    const s = Math.round((0.55 + progress(t) * 0.6) * 100) / 100;
    return [s, s];
  }, marks));
  a.alpha(bone, sampled(duration, 0.25, (t) => {
    const u = local(t);
    if (u >= life) return 0;
    return Math.round(Math.min(1, u / 0.45, (life - u) / 0.7) * 100) / 100;
  }, marks));
}

function sleepy(): AnimationDef {
  const d = 4;
  const a = new AnimationBuilder('sleepy', d);
  expression(a, { eyes: 'eye_closed', mouth: 'mouth_o', z1: 'z', z2: 'z', z3: 'z' });
  a.scale('body', [[0, [1, 1]], [2, [1.03, 1.05]], [4, [1, 1]]]);
  a.rotate('head', [[0, 7], [2, 10], [4, 7]]);
  a.translate('head', [[0, [0, -8]], [2, [0, -5]], [4, [0, -8]]]);
  a.scale('mouth', [[0, [0.7, 0.6]], [2, [0.9, 1]], [4, [0.7, 0.6]]]);
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, 20 * s], [2, 25 * s], [4, 20 * s]]));
  a.rotate('sprout', [[0, 22], [2, 28], [4, 22]]);
  both('arm_l', 'arm_r', (arm, s) => a.rotate(arm, [[0, 8 * s], [2, 5 * s], [4, 8 * s]]));
  a.rotate('tail', [[0, -4], [2, 2], [4, -4]]);
  drift(a, 'z1', d, 0);
  drift(a, 'z2', d, d / 3);
  drift(a, 'z3', d, (2 * d) / 3);
  return a.build();
}

function working(): AnimationDef {
  const a = new AnimationBuilder('working', 1);
  expression(a, { mouth: 'mouth_flat', brow_l: 'brow', brow_r: 'brow', band: 'band', band_tail: 'band_tail' });
  both('brow_l', 'brow_r', (brow, s) => a.rotate(brow, [[0, -16 * s]]));
  both('brow_l', 'brow_r', (brow) => a.translate(brow, [[0, [0, -4]]]));
  const beat = (from: number, to: number): KeyTuple<number>[] => [[0, from], [0.25, to], [0.5, from], [0.75, to], [1, from]];
  a.rotate('arm_l', beat(-15, -62));
  a.rotate('arm_r', beat(62, 15));
  a.translate('move', [[0, [0, 0], 'easeOut'], [0.125, [0, 7], 'easeIn'], [0.25, [0, 0], 'easeOut'], [0.375, [0, 7], 'easeIn'], [0.5, [0, 0], 'easeOut'], [0.625, [0, 7], 'easeIn'], [0.75, [0, 0], 'easeOut'], [0.875, [0, 7], 'easeIn'], [1, [0, 0]]]);
  a.scale('body', [[0, [1.04, 0.96]], [0.125, [0.98, 1.03]], [0.25, [1.04, 0.96]], [0.375, [0.98, 1.03]], [0.5, [1.04, 0.96]], [0.625, [0.98, 1.03]], [0.75, [1.04, 0.96]], [0.875, [0.98, 1.03]], [1, [1.04, 0.96]]]);
  a.translate('foot_l', [[0, [0, 0]], [0.25, [0, 6]], [0.5, [0, 0]], [0.75, [0, 0]], [1, [0, 0]]]);
  a.translate('foot_r', [[0, [0, 0]], [0.25, [0, 0]], [0.5, [0, 0]], [0.75, [0, 6]], [1, [0, 0]]]);
  a.rotate('head', [[0, -3], [0.5, 3], [1, -3]]);
  a.rotate('band_tail', [[0, -12], [0.125, 14], [0.25, -12], [0.375, 14], [0.5, -12], [0.625, 14], [0.75, -12], [0.875, 14], [1, -12]]);
  a.rotate('sprout', [[0, -10], [0.25, 10], [0.5, -10], [0.75, 10], [1, -10]]);
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, -6 * s]]));
  a.rotate('tail', [[0, -14], [0.25, 14], [0.5, -14], [0.75, 14], [1, -14]]);
  return a.build();
}

function alert(): AnimationDef {
  const a = new AnimationBuilder('alert', 1.1);
  expression(a, { mouth: 'mouth_o', mark: [[0, null], [0.15, 'mark']] });
  a.scale('body', [[0, [1, 1]], [0.15, [1.1, 0.88]], [0.3, [0.9, 1.12]], [0.5, [0.97, 1.04]], [0.66, [1.1, 0.9]], [0.82, [0.98, 1.02]], [1.1, [1, 1]]]);
  a.translate('move', [[0, [0, 0]], [0.15, [0, 0], 'easeOut'], [0.4, [0, 44], 'easeIn'], [0.66, [0, 0]], [1.1, [0, 0]]]);
  // Ears straighten up (undoing their outward tilt) and stretch.
  both('ear_l', 'ear_r', (ear, s) => {
    a.rotate(ear, [[0, 0], [0.15, 4 * s], [0.3, -24 * s], [0.9, -22 * s], [1.1, 0]]);
    a.scale(ear, [[0, [1, 1]], [0.15, [1, 0.9]], [0.3, [0.95, 1.25]], [0.9, [1, 1.2]], [1.1, [1, 1]]]);
  });
  both('eye_l', 'eye_r', (eye) => a.scale(eye, [[0, [1, 1]], [0.15, [1, 0.8]], [0.3, [1.25, 1.25]], [0.95, [1.2, 1.2]], [1.1, [1, 1]]]));
  both('arm_l', 'arm_r', (arm, s) => a.rotate(arm, [[0, 0], [0.15, 10 * s], [0.35, -75 * s], [0.8, -60 * s], [1.1, 0]]));
  a.scale('mark', [[0, [0, 0]], [0.15, [0, 0]], [0.3, [1.35, 1.35]], [0.42, [1, 1]], [0.95, [1, 1]], [1.1, [0.2, 0.2]]]);
  a.rotate('mark', [[0, 0], [0.3, -12], [0.5, 8], [0.7, -4], [0.9, 0]]);
  a.rotate('sprout', [[0, 0], [0.15, 10], [0.4, -16], [0.66, 12], [0.9, -4], [1.1, 0]]);
  return a.build();
}

function worried(): AnimationDef {
  const a = new AnimationBuilder('worried', 1.6);
  expression(a, { mouth: 'mouth_wavy', brow_l: 'brow', brow_r: 'brow', sweat: 'sweat' });
  both('brow_l', 'brow_r', (brow, s) => a.rotate(brow, [[0, 20 * s]]));
  const wobble: KeyTuple<number>[] = [0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6].map((t, i) => [t, i % 2 === 0 ? -2.5 : 2.5]);
  a.rotate('body', wobble);
  a.rotate('head', wobble.map(([t, v]) => [t, -v * 1.4]));
  // Eyes dart left and right.
  both('eye_l', 'eye_r', (eye) =>
    a.translate(eye, [[0, [-4, 0]], [0.35, [-4, 0], 'linear'], [0.45, [4, 1]], [1.1, [4, 1], 'linear'], [1.2, [-4, 0]], [1.6, [-4, 0]]]),
  );
  // Paws held together under the chin, fidgeting.
  a.translate('arm_l', [[0, [50, 48]], [0.4, [52, 52]], [0.8, [50, 48]], [1.2, [52, 52]], [1.6, [50, 48]]]);
  a.translate('arm_r', [[0, [-52, 52]], [0.4, [-50, 48]], [0.8, [-52, 52]], [1.2, [-50, 48]], [1.6, [-52, 52]]]);
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, 14 * s], [0.8, 18 * s], [1.6, 14 * s]]));
  a.rotate('sprout', [[0, 14], [0.8, 18], [1.6, 14]]);
  // The drop slides down, fades, and goes back up unseen.
  a.translate('sweat', [[0, [0, 8]], [0.2, [0, 8], 'easeIn'], [1.3, [5, -22], 'linear'], [1.6, [0, 8]]]);
  a.scale('sweat', [[0, [0.5, 0.5]], [0.2, [1, 1]], [1.3, [1.1, 1.2], 'linear'], [1.6, [0.5, 0.5]]]);
  a.alpha('sweat', [[0, 0], [0.2, 1], [1.0, 1], [1.3, 0], [1.6, 0]]);
  a.rotate('tail', [[0, 0], [0.2, -6], [0.4, 0], [0.6, -6], [0.8, 0], [1.0, -6], [1.2, 0], [1.4, -6], [1.6, 0]]);
  return a.build();
}

function happy(): AnimationDef {
  const a = new AnimationBuilder('happy', 1.4);
  expression(a, {
    eyes: 'eye_happy',
    mouth: 'mouth_open',
    heart_l: [[0, null], [0.2, 'heart']],
    heart_r: [[0, null], [0.35, 'heart']],
  });
  a.scale('body', [[0, [1, 1]], [0.12, [1.1, 0.9]], [0.3, [0.92, 1.1]], [0.62, [1.08, 0.92]], [0.74, [0.97, 1.04]], [0.9, [1.05, 0.96]], [1.1, [1, 1]]]);
  a.translate('move', [[0, [0, 0]], [0.12, [0, 0], 'easeOut'], [0.37, [0, 42], 'easeIn'], [0.62, [0, 0]], [0.7, [0, 0], 'easeOut'], [0.8, [0, 14], 'easeIn'], [0.9, [0, 0]], [1.4, [0, 0]]]);
  // Paws up to the cheeks.
  both('arm_l', 'arm_r', (arm, s) => {
    a.rotate(arm, [[0, 0], [0.12, 10 * s], [0.32, -150 * s], [0.62, -140 * s], [0.8, -155 * s], [1.15, -145 * s], [1.4, 0]]);
    a.translate(arm, [[0, [0, 0]], [0.12, [0, -4]], [0.32, [-40 * s, 40]], [1.15, [-40 * s, 40]], [1.4, [0, 0]]]);
  });
  a.rotate('head', [[0, 0], [0.4, 6], [0.8, -6], [1.2, 2], [1.4, 0]]);
  both('cheek_l', 'cheek_r', (cheek) => a.scale(cheek, [[0, [1, 1]], [0.2, [1.35, 1.35]], [1.2, [1.35, 1.35]], [1.4, [1, 1]]]));
  both('ear_l', 'ear_r', (ear, s) => a.rotate(ear, [[0, 0], [0.37, -12 * s], [0.62, 8 * s], [0.8, -6 * s], [1.1, 0]]));
  a.rotate('sprout', [[0, 0], [0.37, -16], [0.62, 14], [0.8, -8], [1.1, 4], [1.4, 0]]);
  a.rotate('tail', [[0, -10], [0.2, 14], [0.4, -10], [0.6, 14], [0.8, -10], [1.0, 14], [1.2, -10], [1.4, 0]]);
  const float = (bone: string, from: number, dx: number) => {
    a.scale(bone, [[0, [0, 0]], [from, [0, 0], 'easeOut'], [from + 0.15, [1.25, 1.25]], [from + 0.25, [1, 1]], [1.4, [0.9, 0.9]]]);
    a.translate(bone, [[0, [0, 0]], [from, [0, 0], 'easeOut'], [1.4, [dx, 46]]]);
  };
  float('heart_l', 0.2, -12);
  float('heart_r', 0.35, 10);
  a.alpha('heart_l', [[0, 1], [1.05, 1], [1.35, 0], [1.4, 0]]);
  a.alpha('heart_r', [[0, 1], [1.1, 1], [1.38, 0], [1.4, 0]]);
  return a.build();
}

export const VU_LOOPS = ['idle', 'typing', 'sleepy', 'working', 'worried'];

/** `idle` first: a reader that falls back to the first animation still starts calm. */
export function vuAnimations(): AnimationDef[] {
  return [idle(), typing(), click(), sleepy(), working(), alert(), worried(), happy()];
}
