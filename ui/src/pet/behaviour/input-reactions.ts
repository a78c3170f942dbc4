// Turns input activity into the pet's held input flags and its animation.
// Typing and clicking are held for a while after the last event that reported
// them; the animation follows each event's own flags and idle time, judged
// against the animation requested when the event arrived.
import type { InputActivity } from '../../shared/host/host-calls';
import type { PetAnim, PetState } from '../../shared/stores/pet-state-store';

export const TYPING_HOLD_MS = 800;
export const CLICKING_HOLD_MS = 400;
export const SLEEPY_AFTER_SECONDS = 300;
export const AWAKE_UNDER_SECONDS = 5;

/** Animations that other parts of the page ask for and input never replaces. */
const UNINTERRUPTIBLE: ReadonlySet<PetAnim> = new Set(['alert', 'happy']);

export interface PetStateAccess {
  getState(): Pick<PetState, 'anim' | 'isTyping' | 'isClicking' | 'idleSeconds' | 'setAnim' | 'setInput'>;
}

export interface InputReactions {
  onActivity(activity: InputActivity): void;
  stop(): void;
}

/** The animation an input event asks for when `current` is playing, or null for no change. */
export function animationFor({ isTyping: t, isClicking: c, idleSeconds: d }: InputActivity, current: PetAnim): PetAnim | null {
  let request: PetAnim | null = null;
  if (t && current !== 'typing' && !UNINTERRUPTIBLE.has(current)) request = 'typing';
  else if (c && !t && !UNINTERRUPTIBLE.has(current)) request = 'click';
  else if (!t && !c && (current === 'typing' || current === 'click')) request = 'idle';

  if (d > SLEEPY_AFTER_SECONDS && current !== 'sleepy' && !UNINTERRUPTIBLE.has(current)) request = 'sleepy';
  else if (d < AWAKE_UNDER_SECONDS && current === 'sleepy') request = 'idle';
  return request;
}

export function createInputReactions(pet: PetStateAccess): InputReactions {
  const initial = pet.getState();
  let typing = false;
  let clicking = false;
  let idleSeconds = initial.idleSeconds;
  let written = { typing: initial.isTyping, clicking: initial.isClicking, idleSeconds };
  let typingTimer: ReturnType<typeof setTimeout> | undefined;
  let clickingTimer: ReturnType<typeof setTimeout> | undefined;

  const write = () => {
    if (written.typing === typing && written.clicking === clicking && written.idleSeconds === idleSeconds) return;
    written = { typing, clicking, idleSeconds };
    pet.getState().setInput(typing, clicking, idleSeconds);
  };

  return {
    onActivity(activity) {
      const { isTyping: t, isClicking: c, idleSeconds: d } = activity;
      if (t || typing) {
        clearTimeout(typingTimer);
        typing = t;
        if (t) {
          typingTimer = setTimeout(() => {
            typing = false;
            write();
          }, TYPING_HOLD_MS);
        }
      }
      if (c || clicking) {
        clearTimeout(clickingTimer);
        clicking = c;
        if (c) {
          clickingTimer = setTimeout(() => {
            clicking = false;
            write();
          }, CLICKING_HOLD_MS);
        }
      }
      // Every branch of the hold rules takes the event's idle time.
      idleSeconds = d;
      write();

      const state = pet.getState();
      const request = animationFor(activity, state.anim);
      if (request !== null && request !== state.anim) state.setAnim(request);
    },
    stop() {
      clearTimeout(typingTimer);
      clearTimeout(clickingTimer);
    },
  };
}
