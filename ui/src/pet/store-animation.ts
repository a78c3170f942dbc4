// The pet-state store's animation as the renderer follows it: each change of
// `anim` goes to the stage as it is written, with no render in between.
import { usePetStateStore } from '../shared/stores/pet-state-store';
import type { AnimationSource } from './PetRenderer';

export const storeAnimation: AnimationSource = {
  follow: (play) =>
    usePetStateStore.subscribe((state, previous) => {
      if (state.anim !== previous.anim) play(state.anim);
    }),
};
