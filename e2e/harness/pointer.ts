// The pointer on a test desktop, moved and pressed by xdotool at screen
// points, each followed by the short pause a person's hand leaves.
import { sleep } from './processes';

type Xdotool = (...args: string[]) => Promise<string>;

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const centre = (box: Box) => [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)] as const;

export function pointer(xdotool: Xdotool) {
  const moveTo = async (x: number, y: number) => {
    await xdotool('mousemove', String(x), String(y));
    await sleep(200);
  };
  return {
    moveTo,
    async clickAt(x: number, y: number, button = '1') {
      await moveTo(x, y);
      await xdotool('click', button);
      await sleep(300);
    },
    /** A press held as long as a person holds one: the program samples the buttons' state, not their events. */
    async heldClickAt(x: number, y: number) {
      await moveTo(x, y);
      await xdotool('mousedown', '1');
      await sleep(150);
      await xdotool('mouseup', '1');
      await sleep(300);
    },
  };
}
