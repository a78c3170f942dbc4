import { describe, expect, it } from 'vitest';
import { rulesFor, soakVerdict, type SoakFaults, type SoakSample } from '../soak/verdict';

const HEALTHY: SoakFaults = { webProcessEnds: 0, pageErrors: [], streamConnected: true };
const LONG = rulesFor(120, 1);

/** A sample a minute for two hours; `pss` and `fds` by minute, the other counts flat. */
function run(pss: (minute: number) => number, fds: (minute: number) => number = () => 60): SoakSample[] {
  return Array.from({ length: 121 }, (_, minutes) => ({
    minutes,
    pssMiB: pss(minutes),
    fds: fds(minutes),
    threads: 40,
    processes: 4,
    xWindows: 12,
    xPixmaps: 30,
    xPictures: 20,
    xGcs: 15,
    xPixmapKiB: 8200,
  }));
}

/** Deterministic noise in [-1, 1). */
function noise(seed: number): (minute: number) => number {
  return (minute) => {
    const x = Math.sin((minute + 1) * 12.9898 + seed * 78.233) * 43758.5453;
    return (x - Math.floor(x)) * 2 - 1;
  };
}

describe('the soak verdict', () => {
  it.each([
    { name: 'flat', pss: () => 300, passes: true },
    // A start-up climb before minute 10 is not growth.
    { name: 'flat after a climb in the first minutes', pss: (m: number) => (m < 10 ? 250 + m * 5 : 300), passes: true },
    { name: 'noisy but flat (±4 MiB)', pss: (m: number) => 300 + 4 * noise(7)(m), passes: true },
    { name: '2 MiB an hour', pss: (m: number) => 300 + (2 * m) / 60, passes: false },
    { name: 'a 4 MiB step at minute 60', pss: (m: number) => (m < 60 ? 300 : 304), passes: false },
  ])('PSS $name', ({ pss, passes }) => {
    const verdict = soakVerdict(run(pss), HEALTHY, LONG);
    expect(verdict.problems.length === 0, verdict.problems.join('; ')).toBe(passes);
    if (!passes) expect(verdict.problems[0]).toMatch(/^PSS grows/);
  });

  it('reports the slope without judging it when the run sets no limit', () => {
    const verdict = soakVerdict(run((m) => 300 + m), HEALTHY, rulesFor(120));
    expect(verdict.pssMiBPerHour).toBeCloseTo(60);
    expect(verdict.problems).toEqual([]);
  });

  it.each([
    { name: 'flat', fds: () => 60, problem: undefined },
    { name: 'higher only in between', fds: (m: number) => (m > 50 && m < 70 ? 64 : 60), problem: undefined },
    { name: 'lower at the end', fds: (m: number) => (m > 100 ? 58 : 60), problem: undefined },
    { name: 'a step at minute 60', fds: (m: number) => (m < 60 ? 60 : 61), problem: 'fds: highest 61 in minutes 90–120, above 60 in 10–40' },
    { name: 'a climb of one an hour', fds: (m: number) => 60 + Math.floor(m / 60), problem: 'fds: highest 62 in minutes 90–120, above 60 in 10–40' },
  ])('counts: $name', ({ fds, problem }) => {
    expect(soakVerdict(run(() => 300, fds), HEALTHY, LONG).problems).toEqual(problem ? [problem] : []);
  });

  it('the ten-minute run compares minutes 8–10 with 3–5', () => {
    const samples = run(() => 300, (m) => (m === 9 ? 61 : m === 6 ? 70 : 60)).slice(0, 11);
    expect(soakVerdict(samples, HEALTHY, rulesFor(10)).problems).toEqual(['fds: highest 61 in minutes 8–10, above 60 in 3–5']);
  });

  it('a count missing from a window is a problem, not a pass', () => {
    expect(soakVerdict(run(() => 300).slice(0, 60), HEALTHY, LONG).problems).toContain('fds: no samples in minutes 10–40 or 90–120');
  });

  it('every fault is a problem of its own', () => {
    const faults: SoakFaults = { crash: 'signal SIGSEGV', webProcessEnds: 2, pageErrors: ['TypeError: x is undefined'], streamConnected: false };
    expect(soakVerdict(run(() => 300), faults, LONG).problems).toEqual([
      'the program ended: signal SIGSEGV',
      '2 web process end(s)',
      'page error: TypeError: x is undefined',
      'the live event stream was not connected at the end',
    ]);
  });
});
