// Screenshots of vu's bubbles in the real program under Xvfb (openbox and
// xcompmgr), in both themes, and a contact sheet of them:
//   npx tsx tools/bubble-screenshots.ts      (needs e2e/build.sh first)
// Writes docs/bubbles-contact-sheet.png; the single shots go to a temporary folder it prints.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startDesktop, type Desktop } from '../harness/desktop';
import { pushNotice, sendThoughtCloud, waitForPetPage } from '../harness/pet-page';
import { startProgram } from '../harness/program';
import { run, sleep } from '../harness/processes';
import { attachDriver, type PageDriver } from '../harness/webdriver';

const SCREEN = { width: 1280, height: 800 };
// The pet stands 48 px from the bottom right corner and is 220 px tall; the bubbles rise above it.
const CROP = { x: SCREEN.width - 400, y: SCREEN.height - 560, width: 400, height: 560 };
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

/** A fresh program for each scene: WebKitGTK without DMA-BUF leaves what a transparent page area showed before, so bubbles of one scene would still show in the next. */
async function shoot(desktop: Desktop, theme: string, scene: Scene, file: string) {
  const program = await startProgram(desktop);
  const page = await attachDriver(program);
  try {
    await waitForPetPage(page);
    await page.execute(`document.documentElement.${theme === 'dark' ? "setAttribute('data-theme', 'dark')" : "removeAttribute('data-theme')"};`);
    await sleep(2500);
    await scene(page, theme === 'dark' ? '🌙' : '☀');
    await desktop.screenshot(file);
    await run('convert', [file, '-crop', `${CROP.width}x${CROP.height}+${CROP.x}+${CROP.y}`, '+repage', file]);
  } finally {
    await page.close();
    await program.stop();
  }
}

async function main() {
  const out = mkdtempSync(join(tmpdir(), 'bubble-shots-'));
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: `${SCREEN.width}x${SCREEN.height}` });
  const shots: string[] = [];
  try {
    await run('xsetroot', ['-solid', '#6b8fb3'], desktop.env);
    for (const theme of ['light', 'dark']) {
      for (const [name, scene] of Object.entries(scenes)) {
        const file = join(out, `${theme} - ${name}.png`);
        await shoot(desktop, theme, scene, file);
        shots.push(file);
      }
    }
    await run('montage', ['-label', '%t', '-pointsize', '14', ...shots, '-tile', '7x', '-geometry', '+6+6', '-background', '#ffffff', sheet]);
    console.log(`contact sheet: ${sheet}\nsingle shots: ${out}`);
  } finally {
    await desktop.stop();
  }
}

await main();
