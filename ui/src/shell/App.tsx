import { useEffect } from 'react';
import { startPetBehaviour } from '../pet/behaviour/start-pet-behaviour';
import { PetRenderer } from '../pet/PetRenderer';
import { usePetStateStore } from '../shared/stores/pet-state-store';

// Until the window shell arrives: the pet at medium size near the bottom
// right of the window, reacting to the host's input events.
export function App() {
  const anim = usePetStateStore((state) => state.anim);
  useEffect(() => startPetBehaviour(), []);
  return (
    <div style={{ position: 'fixed', right: 48, bottom: 48 }}>
      <PetRenderer width={220} height={220} anim={anim} onReady={(names) => console.log('Spine ready:', names)} />
    </div>
  );
}
