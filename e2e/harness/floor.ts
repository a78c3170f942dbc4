// The floor: the least a WebKitGTK pet window can be (shared/floor/floor.c),
// built here so that benchmarks can measure it next to the program.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));

/** Builds the floor into build/bench and answers the path of its binary. */
export function buildFloor(): string {
  const out = `${root}/build/bench`;
  mkdirSync(out, { recursive: true });
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1', 'gtk+-3.0'], { encoding: 'utf8' });
  execFileSync('sh', ['-c', `gcc -O2 "${root}/../shared/floor/floor.c" -o "${out}/floor" ${flags}`]);
  return `${out}/floor`;
}

/**
 * The environment that puts the floor on the program's rendering path: the
 * program turns the DMA-BUF renderer off on machines without a GPU render node.
 */
export function floorRenderEnv(): NodeJS.ProcessEnv {
  let gpu = false;
  try {
    gpu = readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
  } catch {
    // no DRI devices at all
  }
  return gpu ? {} : { WEBKIT_DISABLE_DMABUF_RENDERER: '1' };
}
