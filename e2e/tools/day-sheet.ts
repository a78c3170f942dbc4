// The contact sheet of a day in the life: from the screenshots the day's test
// left in artifacts/day-in-the-life/, a tile cropped around the pet and what
// it shows for each step, labelled with the step, and below them one full
// screen. Writes docs/day-in-the-life.png.
//
//   npm run day:sheet      (runs the day, then this)
//   npx tsx tools/day-sheet.ts [full-screen step]   (from the last run's screenshots; default step 8)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { run } from '../harness/processes';
import { stepShotsDir, type StepShot } from '../harness/step-shots';

const SCREEN = { width: 1920, height: 1080 };
const TILE = { width: 560, height: 420 };
const FONT = 'Noto-Sans-CJK-SC';
const sheet = fileURLToPath(new URL('../../docs/day-in-the-life.png', import.meta.url));

type Box = NonNullable<StepShot['focus']>;

/** A tile-shaped crop around `focus` with a margin, kept on the screen. */
function tileCrop(focus: Box): Box {
  const margin = 40;
  const scale = Math.max(1, (focus.width + 2 * margin) / TILE.width, (focus.height + 2 * margin) / TILE.height);
  const width = Math.min(SCREEN.width, Math.round(TILE.width * scale));
  const height = Math.min(SCREEN.height, Math.round(TILE.height * scale));
  const clamp = (start: number, size: number, limit: number) => Math.max(0, Math.min(limit - size, Math.round(start)));
  return {
    x: clamp(focus.x + focus.width / 2 - width / 2, width, SCREEN.width),
    y: clamp(focus.y + focus.height / 2 - height / 2, height, SCREEN.height),
    width,
    height,
  };
}

async function main() {
  const fullStep = Number(process.argv[2] ?? 8);
  const shots = JSON.parse(readFileSync(join(stepShotsDir('day-in-the-life'), 'shots.json'), 'utf8')) as StepShot[];
  const work = mkdtempSync(join(tmpdir(), 'day-sheet-'));
  try {
    const tiles: string[] = [];
    let lastFocus: Box = { x: 1500, y: 400, width: 200, height: 200 };
    for (const shot of shots) {
      // A hidden pet shows nothing: its tile shows where it was.
      const focus = shot.focus ?? lastFocus;
      lastFocus = focus;
      const crop = tileCrop(focus);
      const tile = join(work, `${String(shot.step).padStart(2, '0')}.png`);
      await run('convert', [
        shot.file,
        '-crop', `${crop.width}x${crop.height}+${crop.x}+${crop.y}`, '+repage',
        '-resize', `${TILE.width}x${TILE.height}`,
        '-background', '#f4f5f7', '-font', FONT, '-pointsize', '22', '-fill', '#1f2933',
        'label:' + `${shot.step}  ${shot.label}`, '-gravity', 'center', '-append',
        tile,
      ]);
      tiles.push(tile);
    }
    const grid = join(work, 'grid.png');
    await run('montage', [...tiles, '-tile', '5x', '-geometry', '+8+8', '-background', '#ffffff', grid]);
    const full = shots.find((shot) => shot.step === fullStep) ?? shots.at(-1)!;
    const gridWidth = (await run('identify', ['-format', '%w', grid])).trim();
    await run('convert', [
      grid,
      '(', full.file, '-resize', `${Number(gridWidth) - 16}x`, '-bordercolor', '#ffffff', '-border', '8',
      '-background', '#ffffff', '-font', FONT, '-pointsize', '22', '-fill', '#1f2933',
      'label:' + `全屏：${full.step}  ${full.label}`, '-gravity', 'center', '-append', ')',
      '-background', '#ffffff', '-append', sheet,
    ]);
    console.log(`wrote ${sheet} (${shots.length} steps, full screen of step ${full.step})`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

await main();
