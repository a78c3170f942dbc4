// Plays a notice's tone through one audio output, made on first use and
// made anew when it was closed. A running output pulls samples whether or not
// anything sounds (a steady 2–3 % of a core in the web view), so it is
// suspended once its last note has ended and resumed by the next tone. Sound
// follows `pet-sound` as it changes. Nothing here throws: a notice shows
// whether or not its tone can play.
import { readSound, watchSetting } from '../../shared/storage/settings';
import { createSharedLevel, type SharedLevel } from './shared-level';
import { toneFor } from './tone-table';

const NOTE_PEAK = 0.25;
const NOTE_END_GAIN = 0.001;

export interface SoundSetting {
  read(): boolean;
  watch(listener: () => void): () => void;
}

export interface TonePlayerOptions {
  /** Makes the audio output; null or a throw means there is none. */
  createContext?: () => BaseAudioContext | null;
  sound?: SoundSetting;
}

export interface TonePlayer {
  play(type: string): void;
  stop(): void;
}

const appSound: SoundSetting = { read: readSound, watch: (listener) => watchSetting('pet-sound', listener) };

function defaultContext(): BaseAudioContext | null {
  const Context = globalThis.AudioContext ?? (globalThis as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  return Context ? new Context() : null;
}

export function createTonePlayer(options: TonePlayerOptions = {}): TonePlayer {
  const createContext = options.createContext ?? defaultContext;
  const sound = options.sound ?? appSound;
  let soundOn = sound.read();
  const unwatch = sound.watch(() => (soundOn = sound.read()));
  let output: { context: BaseAudioContext; level: SharedLevel } | null = null;
  let sounding = 0;
  // Set as suspending is asked for: the engine reports the new state only later.
  let resting = false;

  const openOutput = () => {
    if (output === null || output.context.state === 'closed') {
      output = null;
      sounding = 0;
      resting = false;
      const context = createContext();
      if (context === null) return null;
      output = { context, level: createSharedLevel(context) };
    }
    const { context } = output;
    if ((context.state === 'suspended' || resting) && 'resume' in context) {
      resting = false;
      void (context as AudioContext).resume().catch(() => {});
    }
    return output;
  };

  const noteEnded = (context: BaseAudioContext) => {
    if (output?.context !== context || --sounding > 0 || !('suspend' in context)) return;
    resting = true;
    void (context as AudioContext).suspend().catch(() => {});
  };

  return {
    play(type) {
      try {
        if (!soundOn) return;
        const opened = openOutput();
        if (opened === null) return;
        const { context, level } = opened;
        const { waveform, notes, noteLength } = toneFor(type);
        const origin = context.currentTime;
        notes.forEach((frequency, i) => {
          // Both ends from the origin, so one note ends exactly where the next starts.
          const start = origin + i * noteLength;
          const end = origin + (i + 1) * noteLength;
          const oscillator = context.createOscillator();
          const gain = context.createGain();
          oscillator.type = waveform;
          oscillator.frequency.value = frequency;
          gain.gain.setValueAtTime(NOTE_PEAK, start);
          gain.gain.exponentialRampToValueAtTime(NOTE_END_GAIN, end);
          level.add(start, end);
          oscillator.connect(gain).connect(level.input);
          sounding++;
          oscillator.onended = () => {
            oscillator.disconnect();
            gain.disconnect();
            noteEnded(context);
          };
          oscillator.start(start);
          oscillator.stop(end);
        });
      } catch {
        // No sound this time; the notice shows all the same.
      }
    },
    stop() {
      unwatch();
    },
  };
}
