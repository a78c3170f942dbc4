// The pet on a transparent canvas that lets every mouse event through. The
// skeleton runtime is loaded on demand; the canvas and its stage are borrowed
// from those kept for the page's life (a new size makes new ones), so that
// coming back from the mini bar makes no new WebGL context. The stage hears of
// animation switches straight from their source, so that a switch re-renders
// nothing.
import { useEffect, useRef } from 'react';
import { borrowStage, type BorrowedStage } from './kept-stage';
import type { PetStage } from './spine-stage';

/** Where the pet's animation comes from: told of each new one. */
export interface AnimationSource {
  /** Calls `play` with each animation asked for from now on; answers the function that stops it. */
  follow(play: (name: string) => void): () => void;
}

export interface PetRendererProps {
  /** CSS pixels, also the canvas's pixel size. */
  width: number;
  height: number;
  animation: AnimationSource;
  onReady?: (names: string[]) => void;
  onError?: () => void;
}

const loadStage = () => import('./spine-stage');

export function PetRenderer({ width, height, animation, onReady, onError }: PetRendererProps) {
  const holderRef = useRef<HTMLDivElement>(null);
  const stageRef = useRef<PetStage | null>(null);
  const callbacks = useRef({ onReady, onError });
  callbacks.current = { onReady, onError };

  useEffect(() => {
    let borrowed: BorrowedStage | null = null;
    let cancelled = false;
    loadStage().then(
      ({ createPetStage }) => {
        if (cancelled || !holderRef.current) return;
        borrowed = borrowStage(createPetStage, width, height, {
          onReady: (names) => callbacks.current.onReady?.(names),
          onError: () => callbacks.current.onError?.(),
        });
        holderRef.current.appendChild(borrowed.canvas);
        stageRef.current = borrowed.stage;
      },
      (error) => {
        if (cancelled) return;
        console.error('Spine init failed:', error);
        callbacks.current.onError?.();
      },
    );
    return () => {
      cancelled = true;
      borrowed?.giveBack();
      if (stageRef.current === borrowed?.stage) stageRef.current = null;
    };
  }, [width, height]);

  useEffect(() => animation.follow((name) => stageRef.current?.play(name)), [animation]);

  return <div ref={holderRef} style={{ width, height, pointerEvents: 'none' }} />;
}
