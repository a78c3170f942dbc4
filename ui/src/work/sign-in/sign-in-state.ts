// The value that ties one sign-in attempt to its answer on the server: the
// time in base 36 followed by 25 random base-36 characters (over 128 bits),
// since whoever knows it can collect the attempt's token.
const DIGITS = '0123456789abcdefghijklmnopqrstuvwxyz';
export const RANDOM_CHARACTERS = 25;
// The largest multiple of 36 below 256: bytes at or above it are drawn again,
// so every character is equally likely.
const UNBIASED_LIMIT = 252;

export function makeSignInState(now: number = Date.now(), random: (bytes: Uint8Array) => void = (b) => crypto.getRandomValues(b)): string {
  let text = '';
  const bytes = new Uint8Array(64);
  while (text.length < RANDOM_CHARACTERS) {
    random(bytes);
    for (const byte of bytes) {
      if (byte < UNBIASED_LIMIT && text.length < RANDOM_CHARACTERS) text += DIGITS[byte % 36];
    }
  }
  return now.toString(36) + text;
}
