// Builds one of the test pages under browser-tests into a fresh temporary
// folder, with the page's React plugin, its content policy and the given
// others. Every lab has the same page, made here: its title and its lab.tsx
// differ, and styles come from files the lab imports, since the content
// policy refuses inline ones.
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import { build, type Plugin, type PluginOption } from 'vite';
import { contentPolicy } from '../vite-plugins/content-policy';

const labPage = (title: string) => `<!doctype html>
<html lang="zh">
  <head>
    <meta charset="UTF-8" />
    <title>${title}</title>
  </head>
  <body>
    <div id="root"></div>
    <script type="module" src="./lab.tsx"></script>
  </body>
</html>
`;

/** The lab's index.html, which exists only in the build. */
function labIndex(root: string, title: string): Plugin {
  const index = join(root, 'index.html');
  return {
    name: 'lab-index',
    enforce: 'pre',
    resolveId: (id) => (id === index ? index : null),
    load: (id) => (id === index ? labPage(title) : null),
  };
}

export async function buildLab(name: string, root: string, plugins: PluginOption[] = []): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), `${name}-`));
  await build({
    configFile: false,
    logLevel: 'warn',
    root,
    plugins: [labIndex(root, name.replace('-', ' ')), react(), contentPolicy(), ...plugins],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, chunkSizeWarningLimit: 4096, rollupOptions: { input: join(root, 'index.html') } },
  });
  return outDir;
}
