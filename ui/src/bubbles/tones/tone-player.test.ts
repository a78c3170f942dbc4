import { afterEach, describe, expect, it } from 'vitest';
import { writeSound } from '../../shared/storage/settings';
import { FakeAudioContext } from './fake-audio-context';
import { createTonePlayer, type TonePlayer } from './tone-player';

let player: TonePlayer | undefined;
afterEach(() => {
  player?.stop();
  localStorage.clear();
});

function playerWith(...contexts: (FakeAudioContext | null)[]) {
  const made: (FakeAudioContext | null)[] = [];
  player = createTonePlayer({
    createContext: () => {
      const next = contexts.length > 0 ? contexts.shift()! : new FakeAudioContext();
      made.push(next);
      return next as unknown as BaseAudioContext;
    },
  });
  return { player, made };
}

const r = (x: number) => Math.round(x * 1e6) / 1e6;

describe('tone player', () => {
  it.each([
    ['info', 'sine', [800], 0.15],
    ['warn', 'triangle', [600, 500], 0.25],
    ['success', 'sine', [800, 1000, 1200], 0.12],
    ['anything else', 'sine', [800], 0.15],
  ])('plays %s as its notes, one after the other, each falling from 0.25 to 0.001', (type, waveform, notes, length) => {
    const context = new FakeAudioContext({ currentTime: 2 });
    playerWith(context).player.play(type);
    expect(context.notes.map((note) => [note.waveform, note.frequency, r(note.startAt), r(note.stopAt)])).toEqual(
      notes.map((frequency, i) => [waveform, frequency, r(2 + i * length), r(2 + (i + 1) * length)]),
    );
    for (const note of context.notes) {
      expect(note.gain).toEqual([['set', 0.25, note.startAt], ['exponentialRamp', 0.001, note.stopAt]]);
      expect(note.chained).toBe(true);
    }
  });

  it('disconnects both stages of a note once it has ended, and no sooner', () => {
    const context = new FakeAudioContext();
    playerWith(context).player.play('info');
    const [note] = context.notes;
    expect(note.disconnected).toEqual({ oscillator: false, gain: false });
    note.end();
    expect(note.disconnected).toEqual({ oscillator: true, gain: true });
  });

  it('makes one output, resumes it when suspended, and makes it anew once it was closed', async () => {
    const first = new FakeAudioContext({ state: 'suspended' });
    const { player, made } = playerWith(first);
    player.play('info');
    player.play('warn');
    expect(made).toHaveLength(1);
    expect(first.resumed).toBe(1);
    await first.close();
    player.play('success');
    expect(made).toHaveLength(2);
    expect(made[1]!.notes).toHaveLength(3);
    expect(first.notes).toHaveLength(3);
  });

  it('suspends the output once the last sounding note has ended, and resumes it for the next tone', () => {
    const context = new FakeAudioContext();
    const { player } = playerWith(context);
    player.play('warn');
    player.play('info');
    const [first, second, third] = context.notes;
    first.end();
    third.end();
    expect(context.suspended).toBe(0);
    second.end();
    expect([context.suspended, context.state]).toEqual([1, 'suspended']);
    player.play('info');
    expect([context.resumed, context.state]).toEqual([1, 'running']);
    expect(context.notes).toHaveLength(4);
  });

  it('starts every note of a burst and divides their sum by the notes sounding together, until they end', () => {
    const context = new FakeAudioContext({ currentTime: 1 });
    const { player } = playerWith(context);
    for (let i = 0; i < 10; i++) player.play('success');
    player.play('warn');
    expect(context.notes).toHaveLength(32);
    expect(context.notes.every((note) => note.chained)).toBe(true);
    const [stage] = context.sharedStages();
    expect(context.sharedStages()).toHaveLength(1);
    const level = stage.gain.events.map(([, value, time]) => [r(time), r(value)]);
    // 1.00–1.25: ten success notes and the first warn note; 1.25–1.36 ten and the second; 1.36–1.5 the warn note alone.
    expect(level).toEqual([[1, 1 / 11], [1.12, 1 / 11], [1.24, 1 / 11], [1.25, 1 / 11], [1.36, 1], [1.5, 1]].map(([t, v]) => [r(t), r(v)]));
  });

  it('follows the sound setting without a restart, from this page and from another', () => {
    const context = new FakeAudioContext();
    const { player } = playerWith(context);
    writeSound(false);
    player.play('info');
    writeSound(true);
    player.play('info');
    localStorage.setItem('pet-sound', 'false');
    window.dispatchEvent(new StorageEvent('storage', { key: 'pet-sound', newValue: 'false' }));
    player.play('info');
    expect(context.notes).toHaveLength(1);
  });

  it('reads the sound setting when it starts', () => {
    localStorage.setItem('pet-sound', 'false');
    const context = new FakeAudioContext();
    playerWith(context).player.play('success');
    expect(context.notes).toHaveLength(0);
  });

  it.each([
    ['no output can be made', () => null],
    ['making the output throws', () => { throw new Error('no audio device'); }],
    ['the output fails while playing', () => Object.assign(new FakeAudioContext(), { createOscillator: () => { throw new Error('gone'); } })],
  ])('stays silent without throwing when %s', (_, createContext) => {
    player = createTonePlayer({ createContext: createContext as () => BaseAudioContext | null });
    expect(() => player!.play('warn')).not.toThrow();
  });
});
