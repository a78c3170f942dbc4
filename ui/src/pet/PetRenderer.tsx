// The pet on a transparent canvas that lets every mouse event through. The
// skeleton runtime is loaded on demand; a new size makes a new canvas and a
// new stage, and the old one is disposed. The stage hears of animation
// switches straight from their source, so that a switch re-renders nothing.
import { useEffect, useRef } from 'react';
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
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const stageRef = useRef<PetStage | null>(null);
  const callbacks = useRef({ onReady, onError });
  callbacks.current = { onReady, onError };

  useEffect(() => {
    let stage: PetStage | null = null;
    let cancelled = false;
    loadStage().then(
      ({ createPetStage }) => {
        if (cancelled || !canvasRef.current) return;
        stage = createPetStage(canvasRef.current, {
          width,
          height,
          onReady: (names) => callbacks.current.onReady?.(names),
          onError: () => callbacks.current.onError?.(),
        });
        stageRef.current = stage;
      },
      (error) => {
        if (cancelled) return;
        console.error('Spine init failed:', error);
        callbacks.current.onError?.();
      },
    );
    return () => {
      cancelled = true;
      stage?.dispose();
      if (stageRef.current === stage) stageRef.current = null;
    };
  }, [width, height]);

  useEffect(() => animation.follow((name) => stageRef.current?.play(name)), [animation]);

  return (
    <canvas
      key={`${width}x${height}`}
      ref={canvasRef}
      width={width}
      height={height}
      style={{ width, height, display: 'block', pointerEvents: 'none' }}
    />
  );
}
