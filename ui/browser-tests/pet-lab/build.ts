// Builds the pet lab page with the real renderer and the generated assets.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { petAssets } from '../../vite-plugins/pet-assets';

export async function buildPetLab(): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'pet-lab-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('.', import.meta.url)),
    plugins: [react(), petAssets(fileURLToPath(new URL('../../assets', import.meta.url)))],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, chunkSizeWarningLimit: 4096 },
  });
  return outDir;
}
