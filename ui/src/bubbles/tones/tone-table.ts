// The tone each notice type plays; any other type plays the `info` tone.
import type { NoticeType } from '../../shared/stores/notice-queue';

export interface Tone {
  waveform: OscillatorType;
  /** Hz, in the order they play. */
  notes: readonly number[];
  /** Seconds each note lasts. */
  noteLength: number;
}

const TONES: Record<NoticeType, Tone> = {
  info: { waveform: 'sine', notes: [800], noteLength: 0.15 },
  warn: { waveform: 'triangle', notes: [600, 500], noteLength: 0.25 },
  success: { waveform: 'sine', notes: [800, 1000, 1200], noteLength: 0.12 },
};

export function toneFor(type: string): Tone {
  return Object.hasOwn(TONES, type) ? TONES[type as NoticeType] : TONES.info;
}
