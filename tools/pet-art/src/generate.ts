// Writes vu's skeleton, atlas and page into ui/assets, and the small test
// character into the page tests' fixtures. Run: npm run generate
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BLOB_PARTS, blobSkeleton } from './blob-skeleton';
import { writeSkeleton } from './skeleton-binary';
import type { SkeletonDef } from './skeleton-model';
import { buildTexturePage, type Part } from './texture-page';
import { VU_PARTS } from './vu/parts';
import { vuSkeleton } from './vu/skeleton';

export const ASSET_NAME = 'dozavidivid';
/** Texture pixels per world unit; vu is drawn at about 0.4 to 0.6 pixels per unit. */
export const VU_PIXELS_PER_UNIT = 0.7;

const repo = fileURLToPath(new URL('../../../', import.meta.url));

export interface Character {
  skel: Uint8Array;
  atlas: string;
  png: Buffer;
}

export function buildCharacter(def: SkeletonDef, parts: Part[], pixelsPerUnit: number, pageWidth?: number): Character {
  const page = buildTexturePage(`${ASSET_NAME}.png`, parts, pixelsPerUnit, pageWidth);
  return { skel: writeSkeleton(def), atlas: page.atlas, png: page.png };
}

export function writeCharacter(dir: string, character: Character): void {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, `${ASSET_NAME}.skel`), character.skel);
  writeFileSync(join(dir, `${ASSET_NAME}.atlas`), character.atlas);
  writeFileSync(join(dir, `${ASSET_NAME}.png`), character.png);
}

export const buildVu = () => buildCharacter(vuSkeleton(), VU_PARTS, VU_PIXELS_PER_UNIT);
export const buildBlob = () => buildCharacter(blobSkeleton(), BLOB_PARTS, 0.5, 64);

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  writeCharacter(join(repo, 'ui/assets'), buildVu());
  writeCharacter(join(repo, 'ui/browser-tests/pet-fixtures/blob'), buildBlob());
  console.log('wrote ui/assets and ui/browser-tests/pet-fixtures/blob');
}
