// A text typing out in a bubble, followed without rendering: see
// typing-writer.ts. The untyped rest is laid out but not drawn, so the bubble
// has its final size from the first character and lines do not jump as they
// wrap. The characters due by the pet's next frame are written in that frame,
// so the engine renders one frame for both instead of one per character.
import { useLayoutEffect, useRef } from 'react';
import { inNextPetFrame } from '../shared/pet-frame';
import { createTypingWriter, type TypedView } from './typing-writer';

interface TypingMachine {
  /** The view to write, or null while there is none to draw. */
  view(): TypedView | null;
  subscribe(listener: () => void): () => void;
}

export interface TypingTextProps {
  machine: TypingMachine;
  /** Time per character, which the cursor blinks by. */
  stepMs: number;
  /** The bubble's class: its parts are `${block}__typed` and `${block}__rest`. */
  block: string;
}

export function TypingText({ machine, stepMs, block }: TypingTextProps) {
  const typed = useRef<HTMLSpanElement>(null);
  const cursor = useRef<HTMLSpanElement>(null);
  const rest = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const write = createTypingWriter({ typed: typed.current!, cursor: cursor.current!, rest: rest.current! }, stepMs);
    let following = true;
    let due = false;
    const writeLatest = () => {
      due = false;
      const view = machine.view();
      if (following && view !== null) write(view);
    };
    writeLatest();
    const unsubscribe = machine.subscribe(() => {
      if (due) return;
      due = true;
      inNextPetFrame(writeLatest);
    });
    return () => {
      following = false;
      unsubscribe();
    };
  }, [machine, stepMs]);
  return (
    <>
      <span className={`${block}__typed`} ref={typed} />
      <span className="typing-cursor" ref={cursor} />
      <span className={`${block}__rest typing-rest`} ref={rest} />
    </>
  );
}
