// Builds the chat lab page: the real chat, briefing and check-in panels.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';

export async function buildChatLab(): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'chat-lab-'));
  await build({
    configFile: false,
    logLevel: 'warn',
    root: fileURLToPath(new URL('.', import.meta.url)),
    plugins: [react(), serverAddressConstants()],
    build: { outDir, emptyOutDir: true },
  });
  return outDir;
}
