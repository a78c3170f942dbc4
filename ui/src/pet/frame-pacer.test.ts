import { describe, expect, it } from 'vitest';
import { FramePacer } from './frame-pacer';

function run(pacer: FramePacer, times: number[]) {
  return times.map((t) => ({ ...pacer.tick(t) }));
}

describe('FramePacer', () => {
  it('advances every frame but draws once per 33 ms at 60 frames a second', () => {
    const pacer = new FramePacer(0);
    const steps = run(pacer, Array.from({ length: 60 }, (_, i) => (i + 1) * (1000 / 60)));
    expect(steps.every((s) => s.delta > 0.016 && s.delta < 0.017)).toBe(true);
    const draws = steps.filter((s) => s.draw).length;
    expect(draws).toBeGreaterThanOrEqual(29);
    expect(draws).toBeLessThanOrEqual(30);
  });

  // The frame after a sleep is the first display frame after the timer fired.
  it.each([
    [60, 0, 36],
    [60, 6, 36],
    [144, 2, 64],
  ])('at %i Hz with timers %i ms late, sleeps between draws: 29 or 30 draws a second in at most %i frames', (hz, late, maxFrames) => {
    const vsync = 1000 / hz;
    const pacer = new FramePacer(0);
    let time = vsync;
    let frames = 0;
    let draws = 0;
    while (time <= 1000) {
      frames++;
      if (pacer.tick(time).draw) draws++;
      const sleep = pacer.sleepMs();
      time = (Math.floor((time + (sleep > 0 ? sleep + late : 0)) / vsync + 1e-9) + 1) * vsync;
    }
    expect(draws).toBeGreaterThanOrEqual(29);
    expect(draws).toBeLessThanOrEqual(30);
    expect(frames).toBeLessThanOrEqual(maxFrames);
  });

  it.each([
    ['a two-second stall', 2000, 0.1],
    ['a timestamp before the start', -5, 0],
  ])('caps the step after %s', (_, time, delta) => {
    expect(new FramePacer(0).tick(time).delta).toBe(delta);
  });

  it('resumes after a pause without a jump and waits 33 ms before drawing again', () => {
    const pacer = new FramePacer(0);
    run(pacer, [20]);
    pacer.resume(60_000);
    expect(run(pacer, [60_016, 60_032, 60_034])).toEqual([
      { delta: 0.016, draw: false },
      { delta: 0.016, draw: false },
      { delta: 0.002, draw: true },
    ]);
  });
});
