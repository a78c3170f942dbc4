// When a notice's characters appear, when it fades and when it goes. Texts of
// up to 88 characters fade at 6000 ms and go at 8000 ms; a longer one stays
// readable for 2000 ms after its last character before it fades.
export const CHARACTER_MS = 45;
export const EARLIEST_FADE_MS = 6000;
export const READ_AFTER_TYPED_MS = 2000;
export const FADE_TO_DISMISS_MS = 2000;

export interface SpeechTimes {
  /** The nth character (from 1) appears at n × CHARACTER_MS. */
  typedAt: number;
  fadeAt: number;
  dismissAt: number;
}

export function speechTimes(characterCount: number): SpeechTimes {
  const typedAt = characterCount * CHARACTER_MS;
  const fadeAt = Math.max(EARLIEST_FADE_MS, typedAt + READ_AFTER_TYPED_MS);
  return { typedAt, fadeAt, dismissAt: fadeAt + FADE_TO_DISMISS_MS };
}
