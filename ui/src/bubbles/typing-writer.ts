// Writes a text that is typing into its bubble by hand: a character appends
// to one text node and takes as much from the front of the laid-out rest, and
// the cursor blinks on the characters' own steps, so typing renders nothing.
import { cursorOff } from './cursor-blink';

export interface TypingElements {
  typed: HTMLElement;
  cursor: HTMLElement;
  rest: HTMLElement;
}

/** The part of a bubble's view that typing changes. */
export interface TypedView {
  characters: readonly string[];
  revealed: number;
}

/**
 * Takes over the elements' text; answers what to call with each view of one
 * text. `stepMs` is the time per character, which the cursor blinks by.
 */
export function createTypingWriter({ typed, cursor, rest }: TypingElements, stepMs: number): (view: TypedView) => void {
  const typedText = document.createTextNode('');
  const restText = document.createTextNode('');
  typed.replaceChildren(typedText);
  rest.replaceChildren(restText);
  let shown = -1;
  return (view) => {
    if (view.revealed === shown) return;
    if (shown >= 0 && view.revealed > shown) {
      const added = view.characters.slice(shown, view.revealed).join('');
      typedText.appendData(added);
      restText.deleteData(0, added.length);
    } else {
      typedText.data = view.characters.slice(0, view.revealed).join('');
      restText.data = view.characters.slice(view.revealed).join('');
    }
    shown = view.revealed;
    cursor.classList.toggle('is-off', cursorOff(shown * stepMs));
  };
}
