// The notice on show, typed out over the pet. The typed text is hidden from
// screen readers; a polite live region receives each whole text once instead.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useNoticeHistory } from '../../shared/stores/notice-history';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { inNextPetFrame } from '../../shared/pet-frame';
import { usePetStateStore } from '../../shared/stores/pet-state-store';
import { prefersReducedMotion } from '../reduced-motion';
import { useMachineView } from '../use-machine-view';
import { createSpeechBubbleController, type NoticeQueueAccess } from './speech-bubble-controller';
import type { SpeechLifeCycle, SpeechView } from './speech-life-cycle';
import { createTypingWriter } from './typing-writer';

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

/**
 * The untyped rest is laid out but not drawn, so the bubble has its final
 * size from the first character: a typed character repaints the text, not a
 * growing bubble, and lines do not jump as they wrap.
 */
export function SpeechBubbleView({ view, speech }: { view: SpeechView; speech: SpeechLifeCycle }) {
  return (
    <div className={`speech-bubble speech-bubble--${view.type}${view.phase === 'fading' ? ' is-fading' : ''}`} aria-hidden="true" data-notice={view.id}>
      {view.phase === 'typing' ? <TypingText key={view.id} speech={speech} /> : <span className="speech-bubble__typed">{view.text}</span>}
    </div>
  );
}

/** Follows the characters as they come without rendering (see typing-writer.ts), in the pet's frames. */
function TypingText({ speech }: { speech: SpeechLifeCycle }) {
  const typed = useRef<HTMLSpanElement>(null);
  const cursor = useRef<HTMLSpanElement>(null);
  const rest = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const write = createTypingWriter({ typed: typed.current!, cursor: cursor.current!, rest: rest.current! });
    let following = true;
    let due = false;
    const writeLatest = () => {
      due = false;
      const view = speech.view();
      if (following && view !== null) write(view);
    };
    writeLatest();
    // The characters due by the pet's next frame are written in that frame, so both share one.
    const unsubscribe = speech.subscribe(() => {
      if (due) return;
      due = true;
      inNextPetFrame(writeLatest);
    });
    return () => {
      following = false;
      unsubscribe();
    };
  }, [speech]);
  return (
    <>
      <span className="speech-bubble__typed" ref={typed} />
      <span className="typing-cursor" ref={cursor} />
      <span className="speech-bubble__rest" ref={rest} />
    </>
  );
}
