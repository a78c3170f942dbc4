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
  cancelScheduledValues(time: number) {
    this.events = this.events.filter(([, , at]) => at < time);
  }
  setTargetAtTime(value: number, time: number) {
    this.events.push(['target', value, time]);
  }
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
  suspended = 0;
  readonly destination = new FakeNode();
  readonly notes: RecordedNote[] = [];
  private readonly gains: (FakeNode & { gain: FakeParam })[] = [];

  constructor(options: { state?: AudioContextState; currentTime?: number } = {}) {
    this.state = options.state ?? 'running';
    this.currentTime = options.currentTime ?? 0;
  }

  async resume() {
    this.resumed++;
    this.state = 'running';
  }

  async suspend() {
    this.suspended++;
    this.state = 'suspended';
  }

  async close() {
    this.state = 'closed';
  }

  /** Gain stages that lead straight to the output: where every note should meet. */
  sharedStages() {
    return this.gains.filter((node) => node.connectedTo.includes(this.destination));
  }

  createGain() {
    const node = Object.assign(new FakeNode(), { gain: new FakeParam() });
    this.gains.push(node);
    return node;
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
          chained: gain !== undefined && context.sharedStages().includes(gain.connectedTo[0] as FakeNode & { gain: FakeParam }),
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
