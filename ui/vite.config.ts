import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { contentPolicy } from './vite-plugins/content-policy';
import { petAssets } from './vite-plugins/pet-assets';
import { serverAddressConstants } from './vite-plugins/server-addresses';

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

export default defineConfig({
  plugins: [react(), petAssets(here('./assets')), serverAddressConstants(), contentPolicy()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The host serves the files from memory; inlining would only hide them.
    assetsInlineLimit: 0,
  },
  server: { port: 5173, strictPort: true },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
