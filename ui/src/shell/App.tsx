import { useEffect } from 'react';
import { BubbleLayer, startBubbles } from '../bubbles';
import { startPetBehaviour } from '../pet/behaviour/start-pet-behaviour';
import { PetRenderer } from '../pet/PetRenderer';
import { usePetStateStore } from '../shared/stores/pet-state-store';

const PET_SIZE = 220;
/** The bubbles' bottom edge, as a share of the pet's height from its top. */
const BUBBLE_LINE = 0.15;

// Until the window shell arrives: the pet at medium size near the bottom
// right of the window, always in full view, reacting to the host's input
// events, with its bubbles over its head.
export function App() {
  const anim = usePetStateStore((state) => state.anim);
  useEffect(() => startPetBehaviour(), []);
  useEffect(() => startBubbles(), []);
  return (
    <div style={{ position: 'fixed', right: 48, bottom: 48, width: PET_SIZE, height: PET_SIZE }}>
      <PetRenderer width={PET_SIZE} height={PET_SIZE} anim={anim} onReady={(names) => console.log('Spine ready:', names)} />
      <BubbleLayer fullPetShown style={{ left: PET_SIZE / 2, top: PET_SIZE * BUBBLE_LINE }} />
    </div>
  );
}
