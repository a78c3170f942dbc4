import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

// The pet's skeleton, atlas and texture live in ui/assets but are served from
// the page's root under their fixed names, in development and in the build.
export function petAssets(dir: string): Plugin {
  const files = () => readdirSync(dir).filter((name) => !name.startsWith('.'));
  return {
    name: 'plumwick-pet-assets',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        const name = (req.url ?? '').split('?')[0].replace(/^\//, '');
        if (!files().includes(name)) return next();
        res.end(readFileSync(join(dir, name)));
      });
    },
    generateBundle() {
      for (const name of files()) {
        this.emitFile({ type: 'asset', fileName: name, source: readFileSync(join(dir, name)) });
      }
    },
  };
}
