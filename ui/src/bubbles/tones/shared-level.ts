// The stage every note passes through on its way out. Notes of a burst (ten
// live events after a reconnect) start together, and their sum would clip
// into a loud noise; this stage divides the sum by the number of notes
// sounding at each moment, so the output never exceeds one note's peak and
// a lone note passes unchanged. A compressor would do this too, but starts
// out compressing in a fresh output (the first tone came out muted) and
// differs between engines; this one is exact.
const SETTLE_SECONDS = 0.004;

export interface SharedLevel {
  /** Where the notes connect. */
  input: AudioNode;
  /** Makes room for a note that sounds from `start` to `end` (output time, s). */
  add(start: number, end: number): void;
}

export function createSharedLevel(context: BaseAudioContext): SharedLevel {
  const stage = context.createGain();
  stage.connect(context.destination);
  let notes: { start: number; end: number }[] = [];

  const levelAt = (time: number) => 1 / Math.max(1, notes.filter((n) => n.start <= time && time < n.end).length);

  return {
    input: stage,
    add(start, end) {
      const now = context.currentTime;
      notes = notes.filter((n) => n.end > now);
      notes.push({ start, end });
      const changes = [...new Set(notes.flatMap((n) => [n.start, n.end]))].filter((t) => t > now).sort((a, b) => a - b);
      const { gain } = stage;
      gain.cancelScheduledValues(now);
      gain.setValueAtTime(levelAt(now), now);
      for (const time of changes) gain.setTargetAtTime(levelAt(time), time, SETTLE_SECONDS);
    },
  };
}
