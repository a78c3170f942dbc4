// Renders docs/pet-contact-sheet.png: every animation of vu at four moments,
// at the pet's medium size, on a light and a dark background, drawn by the
// skeleton runtime in Debian's Chromium. Run: npm run contact-sheet [out.png]
// PET_SHEET_ROWS (JSON, like ROWS) draws other moments, for a closer look while drawing.
import { readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));
const MEDIUM = 220;

/** Moments that show each animation's idea: key poses of the one-shots, quarters of the loops. */
const ROWS = [
  { name: 'idle', loop: true, times: [0, 1.0, 1.5, 2.28] },
  { name: 'typing', loop: true, times: [0, 0.07, 0.22, 0.6] },
  { name: 'click', loop: false, times: [0.1, 0.27, 0.43, 0.62] },
  { name: 'sleepy', loop: true, times: [0.5, 1.5, 2.5, 3.5] },
  { name: 'working', loop: true, times: [0, 0.125, 0.25, 0.375] },
  { name: 'alert', loop: false, times: [0.15, 0.4, 0.66, 0.9] },
  { name: 'worried', loop: true, times: [0.1, 0.45, 0.9, 1.25] },
  { name: 'happy', loop: false, times: [0.12, 0.37, 0.62, 0.95] },
];

const FILES: Record<string, string> = {
  '/sheet.html': here('../contact-sheet/sheet.html'),
  '/sheet.js': here('../contact-sheet/sheet.js'),
  '/spine-webgl.js': here('../node_modules/@esotericsoftware/spine-webgl/dist/iife/spine-webgl.js'),
  '/dozavidivid.skel': here('../../../ui/assets/dozavidivid.skel'),
  '/dozavidivid.atlas': here('../../../ui/assets/dozavidivid.atlas'),
  '/dozavidivid.png': here('../../../ui/assets/dozavidivid.png'),
};

const server = createServer(async (req, res) => {
  const file = FILES[(req.url ?? '').split('?')[0]];
  if (!file) return void res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': file.endsWith('.html') ? 'text/html' : file.endsWith('.js') ? 'text/javascript' : 'application/octet-stream' });
  res.end(await readFile(file));
});
await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${(server.address() as AddressInfo).port}/sheet.html`);
  const url = await page.evaluate(
    (plan) => (window as unknown as { renderSheet(p: unknown): Promise<string> }).renderSheet(plan),
    { cell: MEDIUM, light: '#eef2f7', dark: '#1e2230', rows: process.env.PET_SHEET_ROWS ? JSON.parse(process.env.PET_SHEET_ROWS) : ROWS },
  );
  const out = process.argv[2] ?? here('../../../docs/pet-contact-sheet.png');
  await writeFile(out, Buffer.from(url.split(',')[1], 'base64'));
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
