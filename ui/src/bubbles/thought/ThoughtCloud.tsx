// The thought cloud over the pet, fed by the in-page thought-cloud channel.
// It types as the speech bubble does, without a render per character; a new
// cloud, the end of its typing and each step of the ellipsis render.
import { useEffect, useState } from 'react';
import { onThoughtCloud } from '../../shared/signals';
import { prefersReducedMotion } from '../reduced-motion';
import { TypingText } from '../TypingText';
import { useMachineView } from '../use-machine-view';
import { CLOUD_CHARACTER_MS, createThoughtCloud, type ThoughtCloud as Cloud, type ThoughtCloudView } from './thought-cloud';

export interface ThoughtCloudProps {
  /** A notice is on show, or the pet is not: the cloud waits unseen. */
  hidden: boolean;
}

const typing = (view: ThoughtCloudView) => view.revealed < view.characters.length;

/** A typed character alone changes nothing that React draws. */
const sameCloud = (drawn: ThoughtCloudView, next: ThoughtCloudView) =>
  drawn.cloud === next.cloud && typing(drawn) === typing(next) && drawn.dots === next.dots;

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
  const view = useMachineView(cloud, sameCloud);
  if (view === null || cloud === null) return null;

  return (
    <div className="thought-cloud" key={view.cloud}>
      {typing(view) ? (
        <TypingText machine={cloud} stepMs={CLOUD_CHARACTER_MS} block="thought-cloud" />
      ) : (
        <>
          <span className="thought-cloud__typed">{view.characters.join('')}</span>
          <span className="thought-cloud__dots">{'.'.repeat(view.dots)}</span>
        </>
      )}
    </div>
  );
}
