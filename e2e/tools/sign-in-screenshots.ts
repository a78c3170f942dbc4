// Screenshots of sign-in on the real program under Xvfb (openbox and
// xcompmgr): the sign-in screen in both themes, the signed-in pet asking
// whether to start a task just assigned, and the morning greeting, into docs/.
//   npx tsx tools/sign-in-screenshots.ts      (needs e2e/build.sh first)
import { fileURLToPath } from 'node:url';
import { startServerProcess } from '../../server/test/serverProcess';
import { startDesktop, type Desktop } from '../harness/desktop';
import { startProgram } from '../harness/program';
import { run, sleep, start, waitFor } from '../harness/processes';
import { openSignInScreen, signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { morningTimeZone } from '../harness/time-zones';
import { attachDriver, type PageDriver } from '../harness/webdriver';

const docs = fileURLToPath(new URL('../../docs/', import.meta.url));

async function shot(desktop: Desktop, name: string, crop?: { x: number; y: number; width: number; height: number }) {
  const file = `${docs}${name}.png`;
  const cropping = crop ? ['-crop', `${crop.width}x${crop.height}+${crop.x}+${crop.y}`, '+repage'] : [];
  await run('import', ['-window', 'root', ...cropping, file], desktop.env);
  console.log(file);
}

/** The smallest rectangle around the pet and its bubbles, with a margin. */
function petArea(page: PageDriver) {
  return page.execute<{ x: number; y: number; width: number; height: number }>(`
    const boxes = [...document.querySelectorAll('[data-testid="pet-hit-area"], .speech-bubble, .confirm-bubble')]
      .map((el) => el.getBoundingClientRect()).filter((b) => b.width > 0);
    const left = Math.max(0, Math.min(...boxes.map((b) => b.left)) - 24), top = Math.max(0, Math.min(...boxes.map((b) => b.top)) - 24);
    const right = Math.max(...boxes.map((b) => b.right)) + 24, bottom = Math.max(...boxes.map((b) => b.bottom)) + 24;
    return { x: Math.round(left), y: Math.round(top), width: Math.round(right - left), height: Math.round(bottom - top) };`);
}

async function withProgram(scene: (page: PageDriver) => Promise<void>, env: NodeJS.ProcessEnv = {}) {
  const program = await startProgram(desktop, { env });
  const page = await attachDriver(program);
  try {
    await scene(page);
  } finally {
    await page.close();
    await program.stop();
  }
}

const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1280x800' });
const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
const server = await startServerProcess();
try {
  await run('xsetroot', ['-solid', '#5b7fa6'], desktop.env);
  for (const theme of (process.env.THEMES ?? 'light,dark').split(',')) {
    // A fresh program for each scene: WebKitGTK without DMA-BUF keeps what a
    // transparent page area showed before, so the sign-in backdrop would stay behind the pet.
    await withProgram(async (page) => {
      await page.execute(`localStorage.setItem('pet-theme', arguments[0]);`, theme);
      await openSignInScreen(page, server.api);
      await sleep(1500);
      await shot(desktop, `sign-in-${theme}`);
      await page.execute(`localStorage.clear();`);
    });
    await withProgram(async (page) => {
      await signIn(page, server, { storage: { 'pet-theme': theme } });
      await sleep(2500);
      const title = theme === 'dark' ? '夜间构建失败排查' : '登录页接入飞书扫码';
      await server.cli('demo', 'assign', 'wanghao', title);
      await waitForPage(page, '.confirm-bubble__primary');
      await sleep(1000);
      await shot(desktop, `sign-in-assignment-question-${theme}`, await petArea(page));
    });
    await withProgram(
      async (page) => {
        // A greeting from an earlier day, so that today's is due at the first poll after the reload.
        await signIn(page, server, { storage: { 'pet-theme': theme, 'pet-last-greet-date': '2000-01-01' } });
        await waitFor('the greeting, typed out', () =>
          page.execute<boolean>(
            `return document.querySelector('.speech-bubble__typed')?.textContent.startsWith('早上好') === true
               && (document.querySelector('.speech-bubble__rest')?.textContent ?? '') === '';`,
          ),
          30_000,
        );
        await sleep(500);
        await shot(desktop, `sign-in-morning-greeting-${theme}`, await petArea(page));
      },
      { TZ: morningTimeZone() },
    );
  }
} finally {
  await server.stop();
  await keyring.stop();
  await desktop.stop();
}
