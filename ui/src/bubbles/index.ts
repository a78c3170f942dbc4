// The pet's bubbles: the layer the window shell mounts over the pet, and the
// page-wide services it starts once: the notice tones and the confirm buttons.
import { startConfirmButtons } from './confirm/confirm-buttons';
import { startNoticeTones } from './tones/start-notice-tones';

export { BubbleLayer, type BubbleLayerProps } from './BubbleLayer';

/** Starts what the bubbles need for the page's whole life; returns the function that stops it. */
export function startBubbles(): () => void {
  const stopTones = startNoticeTones();
  const stopButtons = startConfirmButtons();
  return () => {
    stopButtons();
    stopTones();
  };
}
