// Builds one of the test pages under browser-tests into a fresh temporary
// folder, with the page's React plugin, its content policy and the given others.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import { build, type PluginOption } from 'vite';
import { contentPolicy } from '../vite-plugins/content-policy';

export async function buildLab(name: string, root: string, plugins: PluginOption[] = []): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), `${name}-`));
  await build({
    configFile: false,
    logLevel: 'warn',
    root,
    plugins: [react(), contentPolicy(), ...plugins],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, chunkSizeWarningLimit: 4096 },
  });
  return outDir;
}
