// Builds the work lab page: the manager overview and the seven-day chart in a
// task-panel-sized box, fed from the test.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';

export async function buildWorkLab(): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'work-lab-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('.', import.meta.url)),
    plugins: [react(), serverAddressConstants()],
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 4096 },
  });
  return outDir;
}
