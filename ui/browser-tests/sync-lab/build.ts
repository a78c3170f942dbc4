// Builds the sync lab page: the real sign-in screen and synchronisation.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';

export async function buildSyncLab(): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'sync-lab-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('.', import.meta.url)),
    plugins: [react(), serverAddressConstants()],
    build: { outDir, emptyOutDir: true },
  });
  return outDir;
}
