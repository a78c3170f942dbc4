import { describe, expect, it } from 'vitest';
import { chooseSwitch, restingAnimation } from './animation-choice';

const VU = ['idle', 'typing', 'click', 'sleepy', 'working', 'alert', 'worried', 'happy'];
const IDLE_ONLY = ['idle'];
const NO_IDLE = ['wiggle', 'alert'];

describe('chooseSwitch', () => {
  it.each([
    ['a loop starts looping', VU, 'idle', 'typing', { kind: 'loop', name: 'typing' }],
    ['a repeated request keeps what plays', VU, 'typing', 'typing', { kind: 'keep' }],
    ['a one-shot plays once, then idle', VU, 'idle', 'alert', { kind: 'once', name: 'alert', then: 'idle' }],
    ['a repeated one-shot is not restarted', VU, 'alert', 'alert', { kind: 'keep' }],
    ['click is a one-shot', VU, 'typing', 'click', { kind: 'once', name: 'click', then: 'idle' }],
    ['an unknown name falls back to idle', VU, 'typing', 'dancing', { kind: 'loop', name: 'idle' }],
    ['with only idle, every request is idle', IDLE_ONLY, 'idle', 'typing', { kind: 'keep' }],
    ['without idle, unknown names go to the first', NO_IDLE, 'alert', 'typing', { kind: 'loop', name: 'wiggle' }],
    ['without idle, one-shots hand back to the first', NO_IDLE, 'wiggle', 'alert', { kind: 'once', name: 'alert', then: 'wiggle' }],
    ['without idle, idle means the first', NO_IDLE, 'wiggle', 'idle', { kind: 'keep' }],
  ] as const)('%s', (_, available, playing, requested, expected) => {
    expect(chooseSwitch(playing, requested, available)).toEqual(expected);
  });

  it('rests in idle when idle is not first', () => {
    expect(restingAnimation(['wave', 'idle'])).toBe('idle');
    expect(restingAnimation([])).toBe('idle');
  });
});
