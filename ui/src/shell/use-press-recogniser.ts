// Binds the press recogniser to the pointer: a press on the hit area captures
// the pointer; moves and releases anywhere in the page go to the recogniser.
import { useEffect, useMemo } from 'react';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { sayClickLine } from '../pet/behaviour/say-click-line';
import { readPositionLocked } from '../shared/storage/settings';
import { panelActions } from './app-actions';
import { PressRecogniser } from './press-recogniser';
import { useShellStore } from './shell-store';

export function usePressRecogniser(): (event: ReactPointerEvent<HTMLElement>) => void {
  const recogniser = useMemo(
    () =>
      new PressRecogniser({
        isLocked: readPositionLocked,
        dragStarted: () => useShellStore.setState({ dragging: true }),
        dragTo: (position) => useShellStore.setState({ position }),
        dragEnded: () => useShellStore.setState({ dragging: false }),
        singleClick: () => sayClickLine(),
        doubleClick: () => panelActions.doubleClick(),
      }),
    [],
  );

  useEffect(() => {
    const point = (event: PointerEvent) => ({ x: event.clientX, y: event.clientY });
    const onMove = (event: PointerEvent) => recogniser.move(point(event), event.buttons !== 0);
    const onUp = () => recogniser.release();
    const onCancel = () => recogniser.cancel();
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onCancel);
    window.addEventListener('blur', onCancel);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onCancel);
      window.removeEventListener('blur', onCancel);
      recogniser.dispose();
    };
  }, [recogniser]);

  return (event) => {
    const target = event.currentTarget;
    try {
      target.setPointerCapture(event.pointerId);
    } catch {
      // A pointer the page no longer knows; the press still counts.
    }
    target.addEventListener('lostpointercapture', () => recogniser.cancel(), { once: true });
    recogniser.press({ x: event.clientX, y: event.clientY }, useShellStore.getState().position);
  };
}
