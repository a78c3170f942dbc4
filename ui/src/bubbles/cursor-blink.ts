// The typing cursor blinks in step with the characters' own timer: it is shown
// for the first half of each second of typing and hidden for the second. A
// CSS animation did the same, but the engine serviced it every display frame
// while its value changed twice a second.
export const CURSOR_BLINK_MS = 500;

/** Whether the cursor is hidden once `elapsedMs` of typing have passed. */
export const cursorOff = (elapsedMs: number): boolean => Math.floor(elapsedMs / CURSOR_BLINK_MS) % 2 === 1;
