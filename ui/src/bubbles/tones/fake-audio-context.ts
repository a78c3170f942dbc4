// A recording stand-in for an audio output: which nodes were made, how they
// were wired, and what was scheduled on them.
export interface RecordedNote {
  waveform: string;
  frequency: number;
  startAt: number;
  stopAt: number;
  gain: [event: string, value: number, time: number][];
  /** Whether the oscillator and its gain stage were connected as a chain into the shared stage. */
  chained: boolean;
  disconnected: { oscillator: boolean; gain: boolean };
  end(): void;
}

class FakeParam {
  value = 0;
  events: [string, number, number][] = [];
  setValueAtTime(value: number, time: number) {
    this.events.push(['set', value, time]);
  }
  exponentialRampToValueAtTime(value: number, time: number) {
    this.events.push(['exponentialRamp', value, time]);
  }
}

class FakeNode {
  connectedTo: FakeNode[] = [];
  disconnected = false;
  connect<T extends FakeNode>(target: T): T {
    this.connectedTo.push(target);
    return target;
  }
  disconnect() {
    this.disconnected = true;
  }
}

export class FakeAudioContext {
  state: AudioContextState;
  currentTime: number;
  resumed = 0;
  readonly destination = new FakeNode();
  readonly notes: RecordedNote[] = [];
  readonly compressors: FakeNode[] = [];

  constructor(options: { state?: AudioContextState; currentTime?: number } = {}) {
    this.state = options.state ?? 'running';
    this.currentTime = options.currentTime ?? 0;
  }

  async resume() {
    this.resumed++;
    this.state = 'running';
  }

  async close() {
    this.state = 'closed';
  }

  createDynamicsCompressor() {
    const node = Object.assign(new FakeNode(), {
      threshold: new FakeParam(), knee: new FakeParam(), ratio: new FakeParam(), attack: new FakeParam(), release: new FakeParam(),
    });
    this.compressors.push(node);
    return node;
  }

  createGain() {
    return Object.assign(new FakeNode(), { gain: new FakeParam() });
  }

  createOscillator() {
    const context = this;
    const gainOf = (oscillator: FakeNode) => oscillator.connectedTo[0] as FakeNode & { gain: FakeParam };
    const oscillator = Object.assign(new FakeNode(), {
      type: 'sine',
      frequency: new FakeParam(),
      onended: null as null | (() => void),
      start(at: number) {
        const gain = gainOf(oscillator);
        const note: RecordedNote = {
          waveform: oscillator.type,
          frequency: oscillator.frequency.value,
          startAt: at,
          stopAt: NaN,
          gain: gain.gain.events,
          chained: gain !== undefined && context.compressors.includes(gain.connectedTo[0]),
          get disconnected() {
            return { oscillator: oscillator.disconnected, gain: gain.disconnected };
          },
          end: () => oscillator.onended?.(),
        };
        context.notes.push(note);
      },
      stop(at: number) {
        context.notes[context.notes.length - 1].stopAt = at;
      },
    });
    return oscillator;
  }
}
