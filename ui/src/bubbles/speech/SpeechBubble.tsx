// The notice on show, typed out over the pet. The typed text is hidden from
// screen readers; a polite live region receives each whole text once instead.
import { useEffect, useState } from 'react';
import { useNoticeHistory } from '../../shared/stores/notice-history';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { usePetStateStore } from '../../shared/stores/pet-state-store';
import { prefersReducedMotion } from '../reduced-motion';
import { TypingText } from '../TypingText';
import { useMachineView } from '../use-machine-view';
import { createSpeechBubbleController, type NoticeQueueAccess } from './speech-bubble-controller';
import type { SpeechLifeCycle, SpeechView } from './speech-life-cycle';
import { CHARACTER_MS } from './speech-timing';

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
  const view = useMachineView(speech, sameBubble);

  return (
    <>
      {view && speech && <SpeechBubbleView view={view} speech={speech} />}
      <div className="bubble-announcer visually-hidden" role="status" aria-live="polite">
        {view && <span key={view.id}>{view.text}</span>}
      </div>
    </>
  );
}

/** A typed character alone changes nothing that React draws. */
const sameBubble = (drawn: SpeechView, next: SpeechView) =>
  drawn.id === next.id && drawn.type === next.type && drawn.phase === next.phase;

/** While a notice types, its bubble already has its final size: see TypingText. */
export function SpeechBubbleView({ view, speech }: { view: SpeechView; speech: SpeechLifeCycle }) {
  return (
    <div className={`speech-bubble speech-bubble--${view.type}${view.phase === 'fading' ? ' is-fading' : ''}`} aria-hidden="true" data-notice={view.id}>
      {view.phase === 'typing' ? (
        <TypingText key={view.id} machine={speech} stepMs={CHARACTER_MS} block="speech-bubble" />
      ) : (
        <span className="speech-bubble__typed">{view.text}</span>
      )}
    </div>
  );
}
