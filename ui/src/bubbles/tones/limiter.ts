// The stage every note passes through on its way out. Notes of a burst (ten
// live events after a reconnect) start together; their sum would clip into a
// loud noise, so a hard-knee compressor holds it near one note's level. The
// compressor adds its own make-up gain, computed from its settings as Web
// Audio defines it; a gain after it takes that back, so that a single note
// leaves at the level it was made with.
export const NOTE_PEAK = 0.25;

const THRESHOLD_DB = 20 * Math.log10(NOTE_PEAK);
const RATIO = 20;

/** Web Audio's make-up gain: (1 / the curve's gain at full scale) ^ 0.6. */
function makeupGain(thresholdDb: number, ratio: number): number {
  const fullScaleOutputDb = thresholdDb + (0 - thresholdDb) / ratio;
  return Math.pow(10, (-fullScaleOutputDb / 20) * 0.6);
}

export function createLimiter(context: BaseAudioContext): AudioNode {
  const compressor = context.createDynamicsCompressor();
  compressor.threshold.value = THRESHOLD_DB;
  compressor.knee.value = 0;
  compressor.ratio.value = RATIO;
  compressor.attack.value = 0;
  compressor.release.value = 0.1;
  const level = context.createGain();
  level.gain.value = 1 / makeupGain(THRESHOLD_DB, RATIO);
  compressor.connect(level).connect(context.destination);
  return compressor;
}
