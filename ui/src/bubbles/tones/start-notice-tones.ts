// Gives the notice queue its tone: from now on every accepted notice plays
// the tone of its type. Returns the function that stops it.
import { setNoticeTone } from '../../shared/stores/notice-queue';
import { createTonePlayer, type TonePlayerOptions } from './tone-player';

export function startNoticeTones(options?: TonePlayerOptions): () => void {
  const player = createTonePlayer(options);
  setNoticeTone(player.play);
  return () => {
    setNoticeTone(() => {});
    player.stop();
  };
}
