// The thought cloud over the pet, fed by the in-page thought-cloud channel.
import { useEffect, useState } from 'react';
import { onThoughtCloud } from '../../shared/signals';
import { cursorOff } from '../cursor-blink';
import { prefersReducedMotion } from '../reduced-motion';
import { useMachineView } from '../use-machine-view';
import { CLOUD_CHARACTER_MS, createThoughtCloud, type ThoughtCloud as Cloud } from './thought-cloud';

export interface ThoughtCloudProps {
  /** A notice is on show, or the pet is not: the cloud waits unseen. */
  hidden: boolean;
}

export function ThoughtCloud({ hidden }: ThoughtCloudProps) {
  const [cloud, setCloud] = useState<Cloud | null>(null);
  useEffect(() => {
    const created = createThoughtCloud({ reducedMotion: prefersReducedMotion });
    const unlisten = onThoughtCloud((kind) => created.receive(kind));
    setCloud(created);
    return () => {
      unlisten();
      created.stop();
    };
  }, []);
  useEffect(() => cloud?.setHidden(hidden), [cloud, hidden]);
  const view = useMachineView(cloud);
  if (view === null) return null;

  const typed = view.characters.slice(0, view.revealed).join('');
  const typing = view.revealed < view.characters.length;
  return (
    <div className="thought-cloud" key={view.cloud}>
      {typed}
      {typing ? (
        <span className={`typing-cursor${cursorOff(view.revealed * CLOUD_CHARACTER_MS) ? ' is-off' : ''}`} />
      ) : (
        <span className="thought-cloud__dots">{'.'.repeat(view.dots)}</span>
      )}
    </div>
  );
}
