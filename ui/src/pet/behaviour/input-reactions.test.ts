import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { InputActivity } from '../../shared/host/host-calls';
import { createPetStateStore, type PetAnim } from '../../shared/stores/pet-state-store';
import { createInputReactions } from './input-reactions';

const typing = (d = 0): InputActivity => ({ isTyping: true, isClicking: false, idleSeconds: d });
const clicking = (d = 0): InputActivity => ({ isTyping: false, isClicking: true, idleSeconds: d });
const quiet = (d = 0): InputActivity => ({ isTyping: false, isClicking: false, idleSeconds: d });
const both = (d = 0): InputActivity => ({ isTyping: true, isClicking: true, idleSeconds: d });

/** An event, or a number of milliseconds to let pass. */
type Step = InputActivity | number;

function setup(anim: PetAnim) {
  const pet = createPetStateStore();
  pet.getState().setAnim(anim);
  const reactions = createInputReactions(pet);
  const run = (steps: Step[]) => {
    for (const step of steps) {
      if (typeof step === 'number') vi.advanceTimersByTime(step);
      else reactions.onActivity(step);
    }
  };
  return { pet, reactions, run };
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

describe('the animation input asks for', () => {
  it.each<[string, PetAnim, Step[], PetAnim]>([
    ['typing starts typing', 'idle', [typing()], 'typing'],
    ['a click without typing plays click', 'idle', [clicking()], 'click'],
    ['typing and clicking together type', 'idle', [both()], 'typing'],
    ['the end of typing brings idle', 'typing', [quiet()], 'idle'],
    ['the end of a click brings idle', 'click', [quiet()], 'idle'],
    ['a click while typing ends typing', 'typing', [clicking()], 'click'],
    ['sleepy, typing again: typing asked, then idle stays', 'sleepy', [typing(0)], 'idle'],
    ['sleepy, typing again twice: the second event types', 'sleepy', [typing(0), typing(0)], 'typing'],
    ['typing, then quiet for 400 s: idle, then sleepy', 'typing', [quiet(400)], 'sleepy'],
    ['idle for exactly 300 s stays awake', 'idle', [quiet(300)], 'idle'],
    ['sleepy with 5 idle seconds stays asleep', 'sleepy', [quiet(5)], 'sleepy'],
    ['working gives way to typing, and typing ends in idle', 'working', [typing(), quiet()], 'idle'],
    ['worried gives way to a click', 'worried', [clicking()], 'click'],
    ['a held key keeps typing after the hold runs out', 'idle', [typing(), 5000], 'typing'],
  ])('%s', (_, start, steps, expected) => {
    const { pet, run } = setup(start);
    run(steps);
    expect(pet.getState().anim).toBe(expected);
  });

  it.each<PetAnim>(['alert', 'happy'])('leaves %s alone whatever the input', (anim) => {
    const { pet, run } = setup(anim);
    run([typing(), clicking(), quiet(600), both(0), quiet(0)]);
    expect(pet.getState().anim).toBe(anim);
  });
});

describe('held input flags', () => {
  const flags = (pet: ReturnType<typeof createPetStateStore>) => {
    const { isTyping, isClicking, idleSeconds } = pet.getState();
    return { isTyping, isClicking, idleSeconds };
  };

  it.each([
    ['typing', [typing(1), 300, typing(0)], 'isTyping', 800, 0],
    ['clicking', [clicking(1), 100, clicking(1)], 'isClicking', 400, 1],
  ] as const)('%s is held until %s ms after its last event, the idle time kept', (_, steps, flag, hold, idleSeconds) => {
    const { pet, run } = setup('idle');
    run([...steps, hold - 1]);
    expect(pet.getState()[flag]).toBe(true);
    run([1]);
    expect(flags(pet)).toEqual({ isTyping: false, isClicking: false, idleSeconds });
  });

  it('drops a held flag with the first event that does not report it', () => {
    const { pet, run } = setup('idle');
    run([both(0), quiet(1)]);
    expect(flags(pet)).toEqual({ isTyping: false, isClicking: false, idleSeconds: 1 });
  });

  it('writes the store only when a value changes', () => {
    const { pet, run } = setup('idle');
    const setInput = vi.spyOn(pet.getState(), 'setInput');
    run([quiet(0), quiet(0), typing(0), typing(0), 100, typing(0), quiet(0), quiet(0), quiet(2), quiet(2)]);
    expect(setInput.mock.calls).toEqual([
      [true, false, 0],
      [false, false, 0],
      [false, false, 2],
    ]);
  });
});
