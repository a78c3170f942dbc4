// A private sound server for one test file: PulseAudio with a null sink
// whose monitor can be recorded, so a test can hear what the program plays.
import { join } from 'node:path';
import type { Desktop } from './desktop';
import { run, sleep, start, waitFor, type Started } from './processes';

export const SAMPLE_RATE = 48000;
const SINK = 'e2e_sink';

export interface SoundServer {
  /** Environment that sends a program's sound to the null sink. */
  env: NodeJS.ProcessEnv;
  /** Records the sink's monitor while `during` runs and for `seconds` after it started. */
  record(seconds: number, during: () => Promise<unknown>): Promise<Float32Array>;
  stop(): Promise<void>;
}

export async function startSoundServer(desktop: Desktop): Promise<SoundServer> {
  const socket = join(desktop.home, 'runtime', 'pulse.sock');
  const server: Started = start(
    'pulseaudio',
    [
      '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '--disable-shm',
      `--load=module-null-sink sink_name=${SINK} rate=${SAMPLE_RATE}`,
      `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    ],
    { env: desktop.env },
  );
  const env = { ...desktop.env, PULSE_SERVER: `unix:${socket}` };
  await waitFor('the sound server', async () => (await run('pactl', ['list', 'short', 'sinks'], env)).includes(SINK), 15_000);

  return {
    env,
    async record(seconds, during) {
      // A null sink's monitor only runs while something plays into the sink: silence keeps it running throughout.
      const silence = start('pacat', ['-d', SINK, '--raw', '--format=float32le', `--rate=${SAMPLE_RATE}`, '--channels=1', '/dev/zero'], { env });
      const recorder = start('parec', ['-d', `${SINK}.monitor`, '--latency-msec=20', '--raw', '--format=float32le', `--rate=${SAMPLE_RATE}`, '--channels=1'], { env });
      const chunks: Buffer[] = [];
      recorder.child.stdout!.on('data', (chunk: Buffer) => chunks.push(chunk));
      // The recorder takes a while to connect; the recording starts once sound flows.
      await waitFor('the recording to start', () => chunks.length > 0, 10_000);
      const startedAt = Date.now();
      await during();
      await sleep(Math.max(0, seconds * 1000 - (Date.now() - startedAt)));
      await recorder.stop();
      await silence.stop();
      const bytes = Buffer.concat(chunks);
      return new Float32Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 4));
    },
    stop: () => server.stop().then(() => undefined),
  };
}

export interface Pitch {
  hz: number;
  /** Seconds from the recording's start. */
  at: number;
  seconds: number;
}

/**
 * The steady pitches in a recording, in order: 10 ms windows louder than a
 * twentieth of the loudest one, their frequency from zero crossings, runs of
 * windows within 6% of each other and at most 20 ms apart joined, each run's
 * pitch the median of its windows.
 */
export function pitches(samples: Float32Array, rate = SAMPLE_RATE): Pitch[] {
  const size = Math.round(rate / 100);
  const windows: { rms: number; hz: number }[] = [];
  for (let start = 0; start + size <= samples.length; start += size) {
    let energy = 0;
    let crossings = 0;
    for (let i = start; i < start + size; i++) {
      energy += samples[i] * samples[i];
      if (i > start && samples[i - 1] < 0 !== samples[i] < 0) crossings++;
    }
    windows.push({ rms: Math.sqrt(energy / size), hz: (crossings / 2) * (rate / size) });
  }
  const loudest = Math.max(0, ...windows.map((w) => w.rms));
  const found: (Pitch & { readings: number[] })[] = [];
  windows.forEach((window, i) => {
    if (loudest === 0 || window.rms < loudest / 20) return;
    const last = found[found.length - 1];
    const at = i / 100;
    // A busy machine can drop a window or two of sound inside a tone, and the
    // windows at the gap read off pitch: such a gap does not split the tone,
    // and the median keeps those readings from moving its pitch.
    if (last && at - (last.at + last.seconds) < 0.031 && Math.abs(window.hz - last.hz) / last.hz < 0.06) {
      last.readings.push(window.hz);
      last.hz = median(last.readings);
      last.seconds += 0.01;
    } else found.push({ hz: window.hz, at, seconds: 0.01, readings: [window.hz] });
  });
  return found.map(({ hz, at, seconds }) => ({ hz, at, seconds }));
}

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}
