// The pet's bubbles: what the window shell mounts, and the tone player the
// page starts with the notice queue.
export { BubbleLayer, type BubbleLayerProps } from './BubbleLayer';
export { startNoticeTones } from './tones/start-notice-tones';
