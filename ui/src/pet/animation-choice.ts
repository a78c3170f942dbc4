// Which animation to play for a requested name, and how.

/** Names that play on repeat; every other name plays once and hands back. */
export const LOOPING_NAMES: ReadonlySet<string> = new Set(['idle', 'typing', 'worried', 'sleepy', 'working']);

/** The loop the pet rests in: `idle`, or the first animation of a skeleton without one. */
export function restingAnimation(available: readonly string[]): string {
  return available.includes('idle') || available.length === 0 ? 'idle' : available[0];
}

export type AnimationSwitch =
  | { kind: 'keep' }
  | { kind: 'loop'; name: string }
  | { kind: 'once'; name: string; then: string };

/**
 * A repeated request never restarts what is playing; unknown names fall back
 * to the resting loop; one-shots queue the resting loop behind them.
 */
export function chooseSwitch(playing: string | null, requested: string, available: readonly string[]): AnimationSwitch {
  const rest = restingAnimation(available);
  const target = available.includes(requested) ? requested : rest;
  if (target === playing) return { kind: 'keep' };
  if (LOOPING_NAMES.has(target) || target === rest) return { kind: 'loop', name: target };
  return { kind: 'once', name: target, then: rest };
}
