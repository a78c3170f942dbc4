// A page that puts the pet renderer under a test's control: the React view
// with props set from the test, a bare stage whose state the test reads, or
// the pet as the page runs it (its behaviour, the pet-state store and the
// view), fed by host events from the test.
import { AnimationState, type TrackEntry } from '@esotericsoftware/spine-webgl';
import { useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { PetRenderer, type AnimationSource, type PetRendererProps } from '../../src/pet/PetRenderer';
import { storeAnimation } from '../../src/pet/store-animation';
import type { PetStage } from '../../src/pet/spine-stage';
import { startPetBehaviour } from '../../src/pet/behaviour/start-pet-behaviour';
import './lab.css';

type ViewProps = Pick<PetRendererProps, 'width' | 'height'> & { anim: string };

export interface PetLab {
  events: string[];
  stage: PetStage | null;
  createStage(width: number, height: number): Promise<void>;
  /** Shows the view with these props; null takes it away, as the mini bar does. */
  showView(props: ViewProps | null): void;
  /** Starts the pet's behaviour and shows the view of the store's animation. */
  startBehavingPet(): void;
  /** Animation switches that reached a skeleton's animation state. */
  switches: number;
  /** Track entries alive in every animation state: current, mixing from and queued. */
  trackEntries(): number;
}

// Every animation state the renderer makes, found through the runtime's prototype.
const states = new Set<AnimationState>();
const update = AnimationState.prototype.update;
AnimationState.prototype.update = function (this: AnimationState, delta: number) {
  states.add(this);
  return update.call(this, delta);
};
const setAnimationWith = AnimationState.prototype.setAnimationWith;
AnimationState.prototype.setAnimationWith = function (this: AnimationState, ...args: Parameters<typeof setAnimationWith>) {
  lab.switches++;
  return setAnimationWith.apply(this, args);
};

function entriesFrom(entry: TrackEntry | null): number {
  let count = 0;
  for (let mixing = entry; mixing; mixing = mixing.mixingFrom) {
    for (let queued: TrackEntry | null = mixing; queued; queued = queued.next) count++;
  }
  return count;
}

function BehavingPet() {
  return <PetRenderer width={220} height={220} animation={storeAnimation} onReady={(names) => events.push(`ready ${names.join(',')}`)} />;
}

/** The view's animation: the last one shown, passed on when it changes. */
const viewAnimation = (() => {
  let shown: string | null = null;
  const players = new Set<(name: string) => void>();
  const source: AnimationSource = {
    follow(play) {
      players.add(play);
      return () => players.delete(play);
    },
  };
  return {
    source,
    show(name: string) {
      if (name === shown) return;
      shown = name;
      for (const play of players) play(name);
    },
  };
})();

const events: string[] = [];
let setViewProps: ((props: ViewProps | null) => void) | null = null;

function View() {
  const [props, setProps] = useState<ViewProps | null>(null);
  setViewProps = setProps;
  if (!props) return null;
  return (
    <PetRenderer
      width={props.width}
      height={props.height}
      animation={viewAnimation.source}
      onReady={(names) => events.push(`ready ${props.width}x${props.height} ${names.join(',')}`)}
      onError={() => events.push('error')}
    />
  );
}

const root = createRoot(document.getElementById('root')!);
flushSync(() => root.render(<View />));

const lab: PetLab = {
  events,
  stage: null,
  async createStage(width, height) {
    const { createPetStage } = await import('../../src/pet/spine-stage');
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    document.body.append(canvas);
    lab.stage = createPetStage(canvas, {
      width,
      height,
      onReady: (names) => events.push(`ready ${names.join(',')}`),
      onError: () => events.push('error'),
    });
  },
  showView(props) {
    flushSync(() => setViewProps!(props));
    if (props) viewAnimation.show(props.anim);
  },
  startBehavingPet() {
    startPetBehaviour();
    createRoot(document.body.appendChild(document.createElement('div'))).render(<BehavingPet />);
  },
  switches: 0,
  trackEntries() {
    let count = 0;
    for (const state of states) {
      count += state.queue.objects.length;
      for (const track of state.tracks) count += entriesFrom(track);
    }
    return count;
  },
};
(window as unknown as { petLab: PetLab }).petLab = lab;
