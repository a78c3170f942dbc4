// Pictures for a person to judge the keyboard path and the contrast, light
// and dark, of the built page in Chromium against the reference server: the
// focus on the pet, on a menu item, on a task card and on a switch, each
// reached with keys; the menu opened with Shift+F10; and the task panel before
// and after the contrast mends. "Before" lays the palette the mends replaced
// over the page. Every picture shows the page over a white and a black desktop.
// Run after `npm run build`: npx tsx browser-tests/a11y/screenshots.ts [folder]
// (default docs/a11y).
import { mkdir, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { PNG } from 'pngjs';
import { startServerProcess } from '../../../server/test/serverProcess';
import { BUILT_PAGE, emitHostEvent, openBrowserOn } from '../harness';
import { DESKTOPS } from './contrast';
import { openPet, untilStill, type PetStatesSession, type Theme } from './pet-states';

const OUT = resolve(process.argv[2] ?? new URL('../../../docs/a11y', import.meta.url).pathname);
const GAP = 16;
const PAD = 14;

// The values the contrast mends replaced, text drawn in the status and
// section colours themselves, and the focus shown by the faint ring alone.
const BEFORE_MENDS = `
:root {
  --bg-panel: #f8fafddb; --text-secondary: #64748b; --text-muted: #94a3b8;
  --accent: #4f5fe8; --accent-hover: #3d45d0; --text-on-accent: #fff; --ring-focus: 0 0 0 3px #4f5fe847;
}
:root[data-theme='dark'] {
  --bg-panel: #0f172ae0; --text-secondary: #94a3b8; --text-muted: #64748b;
  --accent: #7b8cff; --accent-hover: #9aa8ff; --text-on-accent: #fff; --ring-focus: 0 0 0 3px #7b8cff4d;
}
:root, :root[data-theme='dark'] {
  --success-text: #16a34a; --warning-text: #d97706; --danger-text: #dc2626; --info-text: #2563eb;
  --status-todo-text: #94a3b8; --status-doing-text: #3b82f6; --status-review-text: #8b5cf6;
  --status-blocked-text: #ef4444; --status-done-text: #10b981;
  --section-amber-text: #f59e0b; --section-pink-text: #ec4899;
}
:focus-visible { outline: none !important; }`;

// A constructed style sheet: the page's content policy refuses inline style elements.
const BEFORE_ON = (css: string) => {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(css);
  (window as unknown as { __beforeMends: CSSStyleSheet }).__beforeMends = sheet;
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
};
const BEFORE_OFF = () => {
  const sheet = (window as unknown as { __beforeMends: CSSStyleSheet }).__beforeMends;
  document.adoptedStyleSheets = document.adoptedStyleSheets.filter((adopted) => adopted !== sheet);
};

interface Rgba {
  width: number;
  height: number;
  data: Buffer;
}

/** The page with its transparent background, cut to what it draws and a margin. */
async function drawn(page: Page): Promise<Rgba> {
  await untilStill(page);
  const image = PNG.sync.read(await page.screenshot({ omitBackground: true }));
  let [left, top, right, bottom] = [image.width, image.height, -1, -1];
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (image.data[(y * image.width + x) * 4 + 3] === 0) continue;
      [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
    }
  }
  left = Math.max(0, left - PAD);
  top = Math.max(0, top - PAD);
  const width = Math.min(image.width, right + PAD + 1) - left;
  const height = Math.min(image.height, bottom + PAD + 1) - top;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) image.data.copy(data, y * width * 4, ((top + y) * image.width + left) * 4, ((top + y) * image.width + left + width) * 4);
  return { width, height, data };
}

/** Pictures in a grid, each row laid over one desktop: white above, black below. */
async function sheet(name: string, columns: Rgba[]): Promise<void> {
  const width = Math.max(...columns.map((c) => c.width));
  const height = Math.max(...columns.map((c) => c.height));
  const rows = Object.values(DESKTOPS);
  const out = new PNG({ width: columns.length * width + (columns.length - 1) * GAP, height: rows.length * height + (rows.length - 1) * GAP });
  out.data.fill(128);
  rows.forEach((desktop, row) =>
    columns.forEach((image, column) => {
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const inside = x < image.width && y < image.height;
          const at = (y * image.width + x) * 4;
          const alpha = inside ? image.data[at + 3] / 255 : 0;
          const to = ((row * (height + GAP) + y) * out.width + column * (width + GAP) + x) * 4;
          for (let i = 0; i < 3; i++) out.data[to + i] = (inside ? image.data[at + i] : 0) * alpha + desktop[i] * (1 - alpha);
          out.data[to + 3] = 255;
        }
      }
    }),
  );
  await writeFile(join(OUT, `${name}.png`), PNG.sync.write(out));
  console.log(`${name}.png`);
}

const describeFocus = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return { testId: el?.dataset.testid ?? null, role: el?.getAttribute('role') ?? null, card: el?.closest('.task-card') !== null };
  });

/** Presses Tab until `reached` holds for the focused element. */
async function tabTo(page: Page, what: string, reached: (focus: Awaited<ReturnType<typeof describeFocus>>) => boolean): Promise<void> {
  for (let presses = 0; presses < 80; presses++) {
    if (reached(await describeFocus(page))) return;
    await page.keyboard.press('Tab');
  }
  throw new Error(`Tab never reached ${what}`);
}

async function shoot(session: PetStatesSession, theme: Theme): Promise<void> {
  const page = await openPet(session, 'wanghao', theme);
  try {
    await page.mouse.move(5, 5);
    await tabTo(page, 'the pet', (focus) => focus.testId === 'pet-hit-area');
    await sheet(`focus-pet-${theme}`, [await drawn(page)]);

    await page.keyboard.press('Shift+F10');
    await page.getByTestId('context-menu').waitFor();
    await sheet(`menu-from-keyboard-${theme}`, [await drawn(page)]);
    await page.keyboard.press('ArrowDown');
    await sheet(`focus-menu-item-${theme}`, [await drawn(page)]);
    await page.keyboard.press('Escape');

    // Enter on the pet opens the remembered panel: the task panel on a fresh start.
    await page.keyboard.press('Enter');
    await page.locator('.task-card').first().waitFor();
    await tabTo(page, 'a task card', (focus) => focus.card);
    await sheet(`focus-card-${theme}`, [await drawn(page)]);

    // The card keeps the focus, so the pictures show the focus mark too.
    const after = await drawn(page);
    await page.evaluate(BEFORE_ON, BEFORE_MENDS);
    const before = await drawn(page);
    await page.evaluate(BEFORE_OFF);
    await sheet(`contrast-before-after-${theme}`, [before, after]);
    await page.keyboard.press('Escape');

    await emitHostEvent(page, 'tray-action', 'settings');
    await page.locator('[role="switch"]').first().waitFor();
    await tabTo(page, 'a switch', (focus) => focus.role === 'switch');
    await sheet(`focus-switch-${theme}`, [await drawn(page)]);
  } finally {
    await page.close();
  }
}

await mkdir(OUT, { recursive: true });
const server = await startServerProcess();
const opened = await openBrowserOn(BUILT_PAGE, server.origin);
try {
  for (const theme of ['light', 'dark'] as Theme[]) await shoot({ server, opened }, theme);
} finally {
  await opened.close();
  await server.stop();
}
