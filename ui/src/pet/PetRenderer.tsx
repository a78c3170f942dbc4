// The pet on a transparent canvas that lets every mouse event through. The
// skeleton runtime is loaded on demand; a new size makes a new canvas and a
// new stage, and the old one is disposed.
import { useEffect, useRef } from 'react';
import type { PetStage } from './spine-stage';

export interface PetRendererProps {
  /** CSS pixels, also the canvas's pixel size. */
  width: number;
  height: number;
  anim: string;
  onReady?: (names: string[]) => void;
  onError?: () => void;
}

const loadStage = () => import('./spine-stage');

export function PetRenderer({ width, height, anim, onReady, onError }: PetRendererProps) {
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

  useEffect(() => {
    stageRef.current?.play(anim);
  }, [anim]);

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
