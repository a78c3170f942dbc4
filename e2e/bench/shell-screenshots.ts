// Screenshots of the window shell on the real program, in both themes, into
// docs/: the full pet with its mode bar; a panel below, above and beside; the
// context menu; the mini bar collapsed and expanded; the settings panel
// listing two monitors (Xorg with two dummy outputs).
//
//   npx tsx bench/shell-screenshots.ts            (needs e2e/build.sh first)
//   npx tsx bench/shell-screenshots.ts menu       (the context menu's shots alone)
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startMultiMonitorDesktop } from '../harness/multi-monitor';
import type { Program } from '../harness/program';
import { run, sleep, start } from '../harness/processes';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import { hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

const docs = fileURLToPath(new URL('../../docs/', import.meta.url));
const menuOnly = process.argv.slice(2).includes('menu');

interface Session {
  desktop: Desktop;
  program: Program;
  page: PageDriver;
  stop(): Promise<void>;
}

async function shot(session: Session, name: string, crop: { x: number; y: number; w: number; h: number }) {
  const x = Math.max(0, Math.round(crop.x));
  const y = Math.max(0, Math.round(crop.y));
  await run('import', ['-window', 'root', '-crop', `${Math.round(crop.w)}x${Math.round(crop.h)}+${x}+${y}`, '+repage', `${docs}${name}.png`], session.desktop.env);
  console.log(`${docs}${name}.png`);
}

async function open(desktop: Desktop, server: ServerProcess, storage: Record<string, string>): Promise<Session> {
  const pet = await startSignedInPet(desktop, server, { login: 'lead-tech', storage });
  await sleep(3000);
  return { desktop, ...pet };
}

const emitTray = (page: PageDriver, payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));

async function hoverPet(session: Session) {
  const box = await waitForPage(session.page, '[data-testid="pet-hit-area"]');
  await xdotool(session.desktop, 'mousemove', String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + box.height / 2)));
  await sleep(600);
}

async function singleScreen(server: ServerProcess, theme: 'light' | 'dark') {
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1920x1080' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  await run('xsetroot', ['-solid', '#5b7fa6'], desktop.env);
  const themed = { 'pet-theme': theme };
  try {
    const places: [string, { x: number; y: number }][] = [
      ['below', { x: 800, y: 100 }],
      ['above', { x: 800, y: 600 }],
      ['beside', { x: 1540, y: 390 }],
    ];
    for (const [where, pet] of menuOnly ? places.filter(([where]) => where === 'beside') : places) {
      const session = await open(desktop, server, { ...themed, 'pet-position': JSON.stringify(pet) });
      if (where === 'beside') {
        await hoverPet(session);
        await shot(session, `shell-full-pet-${theme}`, { x: pet.x - 60, y: pet.y - 40, w: 340, h: 300 });
        await xdotool(desktop, 'click', '3');
        await waitForPage(session.page, '[data-testid="context-menu"]', 30_000);
        // Drawn a moment after it is in the page.
        await sleep(500);
        await shot(session, `shell-context-menu-${theme}`, { x: pet.x - 20, y: pet.y, w: 420, h: 500 });
        await xdotool(desktop, 'key', 'Escape');
        if (menuOnly) {
          await session.stop();
          continue;
        }
      }
      await emitTray(session.page, 'tasks');
      await sleep(800);
      await hoverPet(session);
      const area = await session.page.execute<{ x: number; y: number; w: number; h: number }>(`
        const boxes = [...document.querySelectorAll('[data-testid="panel"], .pet-block')].map((el) => el.getBoundingClientRect());
        const left = Math.min(...boxes.map((b) => b.left)), top = Math.min(...boxes.map((b) => b.top));
        const right = Math.max(...boxes.map((b) => b.right)), bottom = Math.max(...boxes.map((b) => b.bottom));
        return { x: left - 20, y: top - 20, w: right - left + 40, h: bottom - top + 40 };`);
      await shot(session, `shell-panel-${where}-${theme}`, area);
      if (where === 'beside') {
        await emitTray(session.page, 'mini');
        await sleep(800);
        const colours: [string, string][] = [['green', ''], ['orange', 'mini-bar--orange'], ['red', 'mini-bar--red']];
        for (const [colour, cls] of colours) {
          // Orange and red follow notices and overdue tasks, which this build's stores do not get yet: the class is set by hand.
          if (cls) await session.page.execute(`const el = document.querySelector('[data-testid="mini-bar"]'); el.className = el.className.replace(/mini-bar--(green|orange|red)/, arguments[0]);`, cls);
          await xdotool(desktop, 'mousemove', '960', '900');
          await sleep(1200);
          await shot(session, `shell-mini-${colour}-collapsed-${theme}`, { x: 1840, y: 430, w: 80, h: 140 });
          await xdotool(desktop, 'mousemove', '1905', '500');
          await sleep(600);
          await shot(session, `shell-mini-${colour}-expanded-${theme}`, { x: 1840, y: 430, w: 80, h: 140 });
        }
      }
      await session.stop();
    }
  } finally {
    await keyring.stop();
    await desktop.stop();
  }
}

async function twoMonitors(server: ServerProcess) {
  const desktop = await startMultiMonitorDesktop({
    monitors: [
      { width: 1920, height: 1080, x: 0, y: 0 },
      { width: 2560, height: 1440, x: 1920, y: 0 },
    ],
  });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  try {
    const session = await open(desktop, server, { 'pet-position': JSON.stringify({ x: 1500, y: 250 }) });
    await emitTray(session.page, 'settings');
    await waitForPage(session.page, '[data-testid="settings-screens"]');
    await session.page.execute(`document.querySelector('[data-testid="settings-screens"]').scrollIntoView();`);
    await sleep(800);
    const panel = await waitForPage(session.page, '[data-testid="panel"]');
    await shot(session, 'shell-settings-two-monitors', { x: panel.x - 10, y: panel.y - 10, w: panel.width + 20, h: panel.height + 20 });
    await session.stop();
  } finally {
    await keyring.stop();
    await desktop.stop();
  }
}

mkdirSync(docs, { recursive: true });
const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
try {
  await singleScreen(server, 'light');
  await singleScreen(server, 'dark');
  if (!menuOnly) await twoMonitors(server);
} finally {
  await server.stop();
}
