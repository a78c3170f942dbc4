// Screenshots of vu's bubbles in the real program under Xvfb (openbox and
// xcompmgr), signed in through the reference server, in both themes, and a
// contact sheet of them:
//   npx tsx tools/bubble-screenshots.ts      (needs e2e/build.sh first)
// Writes docs/bubbles-contact-sheet.png; the single shots go to a temporary folder it prints.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { startDesktop, type Desktop } from '../harness/desktop';
import { pushNotice, sendThoughtCloud, waitForPetPage } from '../harness/pet-page';
import { run, sleep, start } from '../harness/processes';
import { startSecretService, startSignedInPet, waitForPage } from '../harness/signed-in-pet';
import type { PageDriver } from '../harness/webdriver';

const SCREEN = { width: 1280, height: 800 };
const PET = { x: 900, y: 480 };
// Around the pet and the bubbles that rise above it.
const CROP_SIZE = { width: 400, height: 560 };
const sheet = fileURLToPath(new URL('../../docs/bubbles-contact-sheet.png', import.meta.url));

type Scene = (page: PageDriver, theme: string) => Promise<unknown>;

const question = { id: 'assign-PW-1042', text: '新任务「登录页接入飞书扫码」分给你了，现在开工吗？', pendingAction: { toolName: 'update_task_status', args: {} } };
const longServerText = '✗ 操作失败: API 500: ' + '服务器内部错误：数据库连接池已耗尽，请求在队列中等待超过 30 秒后被放弃。'.repeat(5);

const assignmentNotice = '📌 新任务「登录页接入飞书扫码」分给你了：优先级 P1，截止本周五。设计稿和接口文档都在任务描述里，有问题随时找林晓峰。vu 会帮你盯着进度～';

/** The question over a speech bubble, put in its state in one step, so no other state is ever drawn. */
async function confirmScene(page: PageDriver, theme: string, fields: Record<string, unknown>) {
  await pushNotice(page, `${theme} ${assignmentNotice}`);
  await sleep(5000);
  await page.execute('const c = window.__plumwickPet.confirm.getState(); c.show(arguments[0]); c.patch(arguments[1]);', question, fields);
  await sleep(800);
}

const scenes: Record<string, Scene> = {
  'info typing': async (page, theme) => (await pushNotice(page, `${theme} 早上好！今天有 3 个任务等着你 ☀️`), sleep(600)),
  'info whole': async (page, theme) => (await pushNotice(page, `${theme} 早上好！今天有 3 个任务等着你 ☀️`), sleep(2500)),
  'warn typing': async (page, theme) => (await pushNotice(page, `${theme} ⚠️ 「接口联调」明天到期`, 'warn'), sleep(500)),
  'warn whole': async (page, theme) => (await pushNotice(page, `${theme} ⚠️ 「接口联调」明天到期`, 'warn'), sleep(2000)),
  'success typing': async (page, theme) => (await pushNotice(page, `${theme} 🎉 任务完成，辛苦啦！`, 'success'), sleep(400)),
  'success whole': async (page, theme) => (await pushNotice(page, `${theme} 🎉 任务完成，辛苦啦！`, 'success'), sleep(2000)),
  'line break': async (page, theme) => (await pushNotice(page, `${theme} 今日待办：\n1. 评审设计稿\n2. 👨‍👩‍👧 团建报名`), sleep(2500)),
  'long server text': async (page) => (await pushNotice(page, longServerText, 'warn'), sleep(9800)),
  'confirm pending': (page, theme) => confirmScene(page, theme, {}),
  'confirm executing': (page, theme) => confirmScene(page, theme, { state: 'executing' }),
  'confirm done': (page, theme) => confirmScene(page, theme, { state: 'done' }),
  'confirm failed': (page, theme) => confirmScene(page, theme, { state: 'failed', error: 'API 409: 任务状态已变更' }),
  'thought cloud': async (page) => (await sendThoughtCloud(page, 'answering'), sleep(2000)),
};

/**
 * Starts the next scene from a fresh page: the notice queue would drop a text it showed a moment ago.
 * Sign-in brings the first poll's notices (a greeting at some hours): they are let come, then cleared.
 */
async function freshPage(page: PageDriver) {
  await page.execute('location.reload();');
  await sleep(500);
  await waitForPetPage(page);
  await waitForPage(page, '[data-testid="pet-hit-area"]');
  await sleep(3000);
  await page.execute(`const pet = window.__plumwickPet;
    pet.notices.getState().clear(); pet.confirm.getState().dismiss(); pet.sendThoughtCloud('idle');`);
  await sleep(1000);
}

async function shootTheme(desktop: Desktop, server: ServerProcess, theme: string, out: string): Promise<string[]> {
  const pet = await startSignedInPet(desktop, server, { storage: { 'pet-theme': theme, 'pet-position': JSON.stringify(PET) } });
  const shots: string[] = [];
  try {
    const hit = await waitForPage(pet.page, '[data-testid="pet-hit-area"]');
    const crop = {
      x: Math.round(hit.x + hit.width / 2 - CROP_SIZE.width / 2),
      y: Math.round(hit.y + hit.height + 30 - CROP_SIZE.height),
    };
    for (const [name, scene] of Object.entries(scenes)) {
      const file = join(out, `${theme} - ${name}.png`);
      await freshPage(pet.page);
      await scene(pet.page, theme === 'dark' ? '🌙' : '☀');
      await run('import', ['-window', 'root', '-crop', `${CROP_SIZE.width}x${CROP_SIZE.height}+${crop.x}+${crop.y}`, '+repage', file], desktop.env);
      shots.push(file);
    }
  } finally {
    await pet.stop();
  }
  return shots;
}

async function main() {
  const out = mkdtempSync(join(tmpdir(), 'bubble-shots-'));
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: `${SCREEN.width}x${SCREEN.height}` });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  try {
    await run('xsetroot', ['-solid', '#6b8fb3'], desktop.env);
    const shots = [...(await shootTheme(desktop, server, 'light', out)), ...(await shootTheme(desktop, server, 'dark', out))];
    await run('montage', ['-label', '%t', '-pointsize', '14', ...shots, '-tile', '7x', '-geometry', '+6+6', '-background', '#ffffff', sheet]);
    console.log(`contact sheet: ${sheet}\nsingle shots: ${out}`);
  } finally {
    await keyring.stop();
    await desktop.stop();
    await server.stop();
  }
}

await main();
