// Screenshots of stepping aside, do not disturb and the notice history on the
// real program under Xvfb (openbox, xcompmgr, an X system tray), signed in
// through the reference server, light and dark, into docs/:
// - another program full-screen, with nothing of ours on it;
// - the pet back with the summary of what came meanwhile;
// - the quiet mark on the pet (with unread notices) and on the mini bar;
// - the context menu, open and quiet; the tray's 免打扰 submenu;
// - the settings' 全屏时隐藏 and 免打扰; the history panel.
//
//   npx tsx tools/notice-gate-screenshots.ts      (needs e2e/build.sh first)
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startOtherWindow, waitPetDrawn } from '../harness/other-window';
import { pushNotice } from '../harness/pet-page';
import { run, sleep, start, waitFor } from '../harness/processes';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import { hostCall, type PageDriver } from '../harness/webdriver';
import { windowFacts, xdotool } from '../harness/x11';

type Theme = 'light' | 'dark';
type Box = { x: number; y: number; width: number; height: number };

const docs = fileURLToPath(new URL('../../docs/', import.meta.url));
const SCREEN = { width: 1920, height: 1080 };
const PET = { x: 1400, y: 500 };

async function shot(desktop: Desktop, name: string, box: Box, scale = 1) {
  const x = Math.max(0, Math.round(box.x));
  const y = Math.max(0, Math.round(box.y));
  const resize = scale === 1 ? [] : ['-resize', `${Math.round(scale * 100)}%`];
  const path = `${docs}${name}.png`;
  await run('import', ['-window', 'root', '-crop', `${Math.round(box.width)}x${Math.round(box.height)}+${x}+${y}`, '+repage', ...resize, path], desktop.env);
  console.log(path);
}

const grow = (box: Box, by: number): Box => ({ x: box.x - by, y: box.y - by, width: box.width + 2 * by, height: box.height + 2 * by });
const emitTray = (page: PageDriver, payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));
/** The box holding every element matching `selector`. */
const boxOf = (page: PageDriver, selector: string) =>
  page.execute<Box>(
    `const boxes = [...document.querySelectorAll(arguments[0])].map((el) => el.getBoundingClientRect());
     const left = Math.min(...boxes.map((b) => b.left)), top = Math.min(...boxes.map((b) => b.top));
     return { x: left, y: top, width: Math.max(...boxes.map((b) => b.right)) - left, height: Math.max(...boxes.map((b) => b.bottom)) - top };`,
    selector,
  );
const notices = ['📋 新任务: 发布说明', '⏰ 周报 明天截止！', '新任务分配: 支付回调', '评审意见已回复', '构建已完成'];

async function hoverPet(desktop: Desktop, page: PageDriver) {
  const pet = await waitForPage(page, '[data-testid="pet-hit-area"]');
  await xdotool(desktop, 'mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
  await sleep(800);
  return pet;
}

const around = (page: PageDriver) => boxOf(page, '.pet-block, .speech-bubble, .mode-bar, [data-testid="quiet-mark"]').then((box) => grow(box, 30));

async function fullScreenAndBack(desktop: Desktop, page: PageDriver, theme: Theme) {
  const session = { desktop, spawn: (command: string, args: string[]) => start(command, args, { env: desktop.env }), xdotool: (...args: string[]) => xdotool(desktop, ...args) };
  const video = await startOtherWindow(session, 'video', '800x600+100+100');
  await video.setFullscreen(true);
  await waitPetDrawn(page, false);
  await sleep(1500);
  await shot(desktop, `gate-fullscreen-covered-${theme}`, { x: 0, y: 0, ...SCREEN }, 0.4);
  for (const text of notices) await pushNotice(page, text);
  await video.setFullscreen(false);
  await waitPetDrawn(page, true);
  await waitForPage(page, '.speech-bubble');
  await sleep(4000);
  await shot(desktop, `gate-summary-${theme}`, await around(page));
  await run('xdotool', ['windowkill', video.id], desktop.env).catch(() => {});
}

async function quietScenes(desktop: Desktop, page: PageDriver, theme: Theme) {
  await emitTray(page, 'dnd-1h');
  await waitForPage(page, '[data-testid="quiet-mark"]');
  for (const text of notices.slice(0, 3)) await pushNotice(page, text);
  await sleep(9000);
  await hoverPet(desktop, page);
  await shot(desktop, `gate-quiet-pet-${theme}`, await around(page));

  await xdotool(desktop, 'click', '3');
  await sleep(700);
  await shot(desktop, `gate-context-menu-quiet-${theme}`, grow(await boxOf(page, '.pet-block, .context-menu'), 20));
  await xdotool(desktop, 'key', 'Escape');
  await sleep(500);

  await emitTray(page, 'mini');
  await waitForPage(page, '[data-testid="mini-bar"]');
  await xdotool(desktop, 'mousemove', '960', '900');
  await sleep(1500);
  const bar = await boxOf(page, '[data-testid="mini-bar"]');
  // Room below for the expanded tab, which grows downwards.
  const area = { x: SCREEN.width - 240, y: bar.y - 40, width: 240, height: bar.height + 200 };
  await shot(desktop, `gate-quiet-mini-collapsed-${theme}`, area);
  await xdotool(desktop, 'mousemove', String(SCREEN.width - 5), String(Math.round(bar.y + bar.height / 2)));
  // Taken before the button's tooltip comes up over the tab.
  await sleep(350);
  await shot(desktop, `gate-quiet-mini-expanded-${theme}`, area);
  await emitTray(page, 'show');
  await waitForPage(page, '[data-testid="pet-hit-area"]');
  await sleep(1000);
}

async function panels(desktop: Desktop, page: PageDriver, theme: Theme) {
  await emitTray(page, 'history');
  await waitForPage(page, '[data-testid="history-panel"]');
  await sleep(1000);
  await shot(desktop, `gate-history-${theme}`, grow(await boxOf(page, '[data-testid="panel"]'), 12));

  await emitTray(page, 'settings');
  await waitForPage(page, '[data-testid="settings-quiet"]');
  for (const [name, selector] of [['behaviour', '.settings-row'], ['quiet', '[data-testid="settings-quiet"]']]) {
    await page.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'start' });`, selector);
    await sleep(800);
    await shot(desktop, `gate-settings-${name}-${theme}`, grow(await boxOf(page, '[data-testid="panel"]'), 12));
  }
  await emitTray(page, 'dnd-off');
  await sleep(800);
  await emitTray(page, 'show');
  await sleep(6000);
  await hoverPet(desktop, page);
  await xdotool(desktop, 'click', '3');
  await sleep(700);
  await shot(desktop, `gate-context-menu-${theme}`, grow(await boxOf(page, '.pet-block, .context-menu'), 20));
  await xdotool(desktop, 'key', 'Escape');
}

/** The tray icon's menu in the X system tray at the bottom left, with the 免打扰 submenu open. */
async function traySubmenu(desktop: Desktop, pid: number, theme: Theme) {
  const icon = await waitFor('the icon docked in the tray', async () => {
    const ids = (await xdotool(desktop, 'search', '--onlyvisible', '--pid', String(pid), '--name', '^Plumwick Pet$').catch(() => '')).split('\n').filter(Boolean);
    for (const id of ids) {
      const facts = await windowFacts(desktop, id);
      if (facts.width <= 64 && facts.height <= 64) return facts;
    }
    return undefined;
  });
  await xdotool(desktop, 'mousemove', '--window', icon.id, '12', '12', 'click', '3');
  await sleep(1500);
  // 免打扰 is the ninth item that takes the keyboard (the dividers do not).
  await xdotool(desktop, 'key', ...Array(9).fill('Down'), 'Right');
  await sleep(1000);
  await shot(desktop, `gate-tray-submenu-${theme}`, { x: 0, y: SCREEN.height - 400, width: 300, height: 400 });
  await xdotool(desktop, 'key', 'Escape', 'Escape');
}

async function screenshots(server: ServerProcess, theme: Theme) {
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: `${SCREEN.width}x${SCREEN.height}` });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  await run('xsetroot', ['-solid', '#5b7fa6'], desktop.env);
  start('trayer', ['--edge', 'bottom', '--align', 'left', '--widthtype', 'request', '--height', '36'], { env: desktop.env });
  try {
    const pet = await startSignedInPet(desktop, server, {
      login: 'lead-tech',
      storage: { 'pet-theme': theme, 'pet-position': JSON.stringify(PET) },
      program: { env: theme === 'dark' ? { GTK_THEME: 'Adwaita:dark' } : {} },
    });
    await waitForPage(pet.page, '[data-testid="pet-hit-area"]');
    // The first poll's notices (a greeting at some hours) come and go first.
    await sleep(12_000);
    // First: taken after the other scenes, the capture showed no tray menu (not looked into further).
    await traySubmenu(desktop, pet.program.pid, theme);
    await fullScreenAndBack(desktop, pet.page, theme);
    await quietScenes(desktop, pet.page, theme);
    await panels(desktop, pet.page, theme);
    await pet.stop();
  } finally {
    await keyring.stop();
    await desktop.stop();
  }
}

mkdirSync(docs, { recursive: true });
const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
try {
  for (const theme of ['light', 'dark'] as const) await screenshots(server, theme);
} finally {
  await server.stop();
}
