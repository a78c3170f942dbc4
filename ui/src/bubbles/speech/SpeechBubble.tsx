// The notice on show, typed out over the pet. The typed text is hidden from
// screen readers; a polite live region receives each whole text once instead.
import { useEffect, useState } from 'react';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { prefersReducedMotion } from '../reduced-motion';
import { useMachineView } from '../use-machine-view';
import { createSpeechBubbleController, type NoticeQueueAccess } from './speech-bubble-controller';
import type { SpeechLifeCycle, SpeechView } from './speech-life-cycle';

export interface SpeechBubbleProps {
  /** The full pet is on show and the page can be seen. */
  onShow: boolean;
  queue?: NoticeQueueAccess;
}

export function SpeechBubble({ onShow, queue = useNoticeQueue }: SpeechBubbleProps) {
  const [speech, setSpeech] = useState<SpeechLifeCycle | null>(null);
  useEffect(() => {
    const controller = createSpeechBubbleController(queue, { reducedMotion: prefersReducedMotion });
    setSpeech(controller);
    return () => controller.stop();
  }, [queue]);
  useEffect(() => speech?.setOnShow(onShow), [speech, onShow]);
  const view = useMachineView(speech);

  return (
    <>
      {view && <SpeechBubbleView view={view} />}
      <div className="bubble-announcer" role="status" aria-live="polite">
        {view && <span key={view.id}>{view.text}</span>}
      </div>
    </>
  );
}

export function SpeechBubbleView({ view }: { view: SpeechView }) {
  const typed = view.revealed >= view.characters.length ? view.text : view.characters.slice(0, view.revealed).join('');
  return (
    <div className={`speech-bubble speech-bubble--${view.type}${view.phase === 'fading' ? ' is-fading' : ''}`} aria-hidden="true" data-notice={view.id}>
      {typed}
      {view.phase === 'typing' && <span className="typing-cursor" />}
    </div>
  );
}
