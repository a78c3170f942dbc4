// The notice on show, typed out over the pet. The typed text is hidden from
// screen readers; a polite live region receives each whole text once instead.
import { useEffect, useState } from 'react';
import { useNoticeHistory } from '../../shared/stores/notice-history';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { usePetStateStore } from '../../shared/stores/pet-state-store';
import { prefersReducedMotion } from '../reduced-motion';
import { useMachineView } from '../use-machine-view';
import { createSpeechBubbleController, type NoticeQueueAccess } from './speech-bubble-controller';
import type { SpeechLifeCycle, SpeechView } from './speech-life-cycle';

export interface SpeechBubbleProps {
  /** The full pet is on show and the page can be seen. */
  onShow: boolean;
  queue?: NoticeQueueAccess;
}

/** A user idle this long was not at the screen to read it. */
const AWAY_SECONDS = 60;

function markReadIfPresent(noticeId: string): void {
  if (usePetStateStore.getState().idleSeconds < AWAY_SECONDS) useNoticeHistory.getState().markSeen(noticeId);
}

export function SpeechBubble({ onShow, queue = useNoticeQueue }: SpeechBubbleProps) {
  const [speech, setSpeech] = useState<SpeechLifeCycle | null>(null);
  useEffect(() => {
    const controller = createSpeechBubbleController(queue, { reducedMotion: prefersReducedMotion, onRead: markReadIfPresent });
    setSpeech(controller);
    return () => controller.stop();
  }, [queue]);
  useEffect(() => speech?.setOnShow(onShow), [speech, onShow]);
  const view = useMachineView(speech);

  return (
    <>
      {view && <SpeechBubbleView view={view} />}
      <div className="bubble-announcer visually-hidden" role="status" aria-live="polite">
        {view && <span key={view.id}>{view.text}</span>}
      </div>
    </>
  );
}

/**
 * The untyped rest is laid out but not drawn, so the bubble has its final
 * size from the first character: a typed character repaints the text, not a
 * growing bubble, and lines do not jump as they wrap.
 */
export function SpeechBubbleView({ view }: { view: SpeechView }) {
  const typing = view.phase === 'typing';
  const typed = typing ? view.characters.slice(0, view.revealed).join('') : view.text;
  return (
    <div className={`speech-bubble speech-bubble--${view.type}${view.phase === 'fading' ? ' is-fading' : ''}`} aria-hidden="true" data-notice={view.id}>
      <span className="speech-bubble__typed">{typed}</span>
      {typing && <span className="typing-cursor" />}
      {typing && <span className="speech-bubble__rest">{view.characters.slice(view.revealed).join('')}</span>}
    </div>
  );
}
