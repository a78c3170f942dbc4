// What the pet is asked to do and how it feels. Only `mode` is saved (under
// `pet-state`), and the record is written only when that changes its text.
import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import { savedRecordStorage, SAVED_VERSION } from '../storage/saved-record';
import { PET_STATE_KEY } from '../storage/settings';

export type PetAnim = 'idle' | 'typing' | 'click' | 'sleepy' | 'working' | 'alert' | 'worried' | 'happy';
export type PetMode = 'mini' | 'full';
export type PetMood = 'neutral' | 'happy' | 'anxious' | 'sleepy';

export interface PetState {
  anim: PetAnim;
  mode: PetMode;
  mood: PetMood;
  isTyping: boolean;
  isClicking: boolean;
  idleSeconds: number;
  setAnim(anim: PetAnim): void;
  setMode(mode: PetMode): void;
  setMood(mood: PetMood): void;
  setInput(isTyping: boolean, isClicking: boolean, idleSeconds: number): void;
}

type SavedPetState = Pick<PetState, 'mode'>;

export const createPetStateStore = () =>
  create<PetState>()(
    persist(
      (set) => ({
        anim: 'idle',
        mode: 'mini',
        mood: 'neutral',
        isTyping: false,
        isClicking: false,
        idleSeconds: 0,
        setAnim: (anim) => set({ anim }),
        setMode: (mode) => set({ mode }),
        setMood: (mood) => set({ mood }),
        setInput: (isTyping, isClicking, idleSeconds) => set({ isTyping, isClicking, idleSeconds }),
      }),
      {
        name: PET_STATE_KEY,
        version: SAVED_VERSION,
        storage: savedRecordStorage<SavedPetState>(),
        partialize: (state): SavedPetState => ({ mode: state.mode }),
        merge: (saved, current) => {
          const fields = (saved ?? {}) as Record<string, unknown>;
          if (!('mode' in fields)) return current;
          return { ...current, mode: fields.mode === 'full' ? 'full' : 'mini' };
        },
      },
    ),
  );

export const usePetStateStore = createPetStateStore();
