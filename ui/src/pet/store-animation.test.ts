import { afterEach, describe, expect, it } from 'vitest';
import { usePetStateStore } from '../shared/stores/pet-state-store';
import { storeAnimation } from './store-animation';

describe('storeAnimation', () => {
  afterEach(() => usePetStateStore.setState({ anim: 'idle', isTyping: false, isClicking: false, idleSeconds: 0 }));

  it('passes on each new animation, not the input flags written beside it, until stopped', () => {
    const played: string[] = [];
    const stop = storeAnimation.follow((name) => played.push(name));
    const pet = usePetStateStore.getState();
    pet.setInput(true, false, 0);
    pet.setAnim('typing');
    pet.setAnim('typing');
    pet.setInput(false, true, 0);
    pet.setAnim('click');
    stop();
    pet.setAnim('idle');
    expect(played).toEqual(['typing', 'click']);
  });
});
