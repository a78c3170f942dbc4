import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createPetStateStore, type PetAnim } from '../../shared/stores/pet-state-store';
import { listenToPageInput } from './page-input-fallback';

const key = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
const press = () => window.dispatchEvent(new MouseEvent('mousedown'));

function setup(anim: PetAnim = 'idle') {
  const pet = createPetStateStore();
  pet.getState().setAnim(anim);
  const stop = listenToPageInput(pet);
  const look = () => {
    const { anim: a, isTyping, isClicking, idleSeconds } = pet.getState();
    return { anim: a, isTyping, isClicking, idleSeconds };
  };
  return { pet, stop, look };
}

let stop = () => {};
beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});
afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe('key and mouse presses in the page', () => {
  it('types while keys are pressed and rests 500 ms after the last one', () => {
    const s = setup();
    stop = s.stop;
    key();
    expect(s.look()).toEqual({ anim: 'typing', isTyping: true, isClicking: false, idleSeconds: 0 });
    vi.advanceTimersByTime(400);
    key();
    vi.advanceTimersByTime(499);
    expect(s.look().anim).toBe('typing');
    vi.advanceTimersByTime(1);
    expect(s.look()).toEqual({ anim: 'idle', isTyping: false, isClicking: false, idleSeconds: 1 });
  });

  it('holds a mouse press for 300 ms without asking for an animation, and ends a click', () => {
    const s = setup('click');
    stop = s.stop;
    press();
    expect(s.look()).toEqual({ anim: 'click', isTyping: false, isClicking: true, idleSeconds: 0 });
    vi.advanceTimersByTime(300);
    expect(s.look()).toEqual({ anim: 'idle', isTyping: false, isClicking: false, idleSeconds: 1 });
  });

  it('does not let a mouse press postpone the end of typing', () => {
    const s = setup();
    stop = s.stop;
    key();
    vi.advanceTimersByTime(300);
    press();
    vi.advanceTimersByTime(200);
    expect(s.look().anim).toBe('idle');
  });

  it.each<PetAnim>(['alert', 'happy'])('leaves %s playing', (anim) => {
    const s = setup(anim);
    stop = s.stop;
    key();
    press();
    vi.advanceTimersByTime(1000);
    expect(s.look().anim).toBe(anim);
  });

  it('stops listening when stopped', () => {
    const s = setup();
    s.stop();
    key();
    expect(s.look().anim).toBe('idle');
  });
});
