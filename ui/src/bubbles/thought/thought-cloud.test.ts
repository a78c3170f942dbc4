import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeTimers } from '../test-timers';
import { createThoughtCloud, type ThoughtCloud } from './thought-cloud';
import { ANSWERING_LINES } from './thought-lines';

let cloud: ThoughtCloud | undefined;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cloud?.stop();
  vi.useRealTimers();
});

function setup(randoms: number[] = [0], reducedMotion = false) {
  cloud = createThoughtCloud({ random: () => randoms.shift() ?? 0, timers: fakeTimers, reducedMotion: () => reducedMotion });
  const shown = () => {
    const view = cloud!.view();
    return view === null ? null : view.characters.slice(0, view.revealed).join('') + '.'.repeat(view.dots);
  };
  return { cloud, shown };
}

describe('thought cloud', () => {
  it('types its line every 55 ms, then steps the ellipsis through 0 to 3 dots every 1.5 s', () => {
    const { cloud, shown } = setup([0.3]); // the second line, "马上就好~", 5 characters
    cloud.receive('answering');
    expect(shown()).toBe('');
    vi.advanceTimersByTime(54);
    expect(shown()).toBe('');
    vi.advanceTimersByTime(1);
    expect(shown()).toBe('马');
    vi.advanceTimersByTime(4 * 55);
    expect(shown()).toBe('马上就好~');
    const steps = [375, 375, 375, 375, 375].map((ms) => (vi.advanceTimersByTime(ms), shown()));
    expect(steps).toEqual(['马上就好~.', '马上就好~..', '马上就好~...', '马上就好~', '马上就好~.']);
  });

  it('replaces the cloud on a second answering, with a fresh random line', () => {
    const { cloud, shown } = setup([0, 0.99]);
    cloud.receive('answering');
    vi.advanceTimersByTime(5000);
    const first = cloud.view()!.cloud;
    cloud.receive('answering');
    expect(cloud.view()!.cloud).not.toBe(first);
    expect(shown()).toBe('');
    vi.advanceTimersByTime(55 * [...ANSWERING_LINES[4]].length);
    expect(shown()).toBe(ANSWERING_LINES[4]);
  });

  it('goes on idle, and idle without a cloud changes nothing', () => {
    const { cloud } = setup();
    const changes = vi.fn();
    cloud.subscribe(changes);
    cloud.receive('idle');
    expect(changes).not.toHaveBeenCalled();
    cloud.receive('answering');
    cloud.receive('idle');
    expect(cloud.view()).toBeNull();
    vi.advanceTimersByTime(5000);
    expect(cloud.view()).toBeNull();
  });

  it('hides while a notice is on show and comes back as it was, its timers stopped meanwhile', () => {
    const { cloud, shown } = setup([0]);
    cloud.receive('answering');
    vi.advanceTimersByTime(110);
    cloud.setHidden(true);
    expect(cloud.view()).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(8000);
    cloud.setHidden(false);
    expect(shown()).toBe('vu');
    vi.advanceTimersByTime(55);
    expect(shown()).toBe('vu在');
  });

  it('with reduced motion shows the line whole and the ellipsis still, with no timer', () => {
    const { cloud, shown } = setup([0], true);
    cloud.receive('answering');
    expect(shown()).toBe(ANSWERING_LINES[0] + '...');
    expect(vi.getTimerCount()).toBe(0);
  });
});
