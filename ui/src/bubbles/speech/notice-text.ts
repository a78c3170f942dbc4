// A notice's text as the speech bubble types it: a list of characters, where
// a character is what a reader sees as one (an emoji, a flag or a joined
// emoji sequence included), so that half a character never shows.
const segmenter = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

/** Longer texts are cut so that no notice holds the queue for more than about 13 s. */
export const MAX_CHARACTERS = 200;
export const CUT_MARK = '…';

export function characters(text: string): string[] {
  return Array.from(segmenter.segment(text), (part) => part.segment);
}

/**
 * The characters the bubble shows: the whole text, or for a text over
 * MAX_CHARACTERS its beginning and an ellipsis. The cut text goes whole to
 * `log`, so nothing the server said is lost to someone looking for it.
 */
export function shownCharacters(text: string, log: (message: string) => void = console.info): string[] {
  const all = characters(text);
  if (all.length <= MAX_CHARACTERS) return all;
  log(`notice shortened in the bubble; whole text: ${text}`);
  return [...all.slice(0, MAX_CHARACTERS - 1), CUT_MARK];
}
