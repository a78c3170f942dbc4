// The floor (shared/floor, built by `buildFloor` in cost.ts) on the program's rendering path.
import { readdirSync } from 'node:fs';

/** The program turns the DMA-BUF renderer off on machines without a GPU render node; the floor gets the same. */
export function floorRenderEnv(): NodeJS.ProcessEnv {
  let gpu = false;
  try {
    gpu = readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
  } catch {
    // no DRI devices at all
  }
  return gpu ? {} : { WEBKIT_DISABLE_DMABUF_RENDERER: '1' };
}
