// Which activity grows the web process's malloc heap: the real program under
// Xvfb with openbox and xcompmgr, signed in through the reference server, with
// one activity repeated at a high rate, and the web process's malloc heap
// ([heap] in its smaps) and other anonymous memory printed at every sample.
//
//   ACTIVITY=tones npx tsx bench/malloc-by-activity.ts   (needs e2e/build.sh first)
//   ACTIVITY=tones|silent-notices|panels|chat|mini|hidden|outage|webgl|webgl-kept|demo|idle  MINUTES=6  EVERY_MS=1000  SAMPLE_SECONDS=30
// tones: a success notice (three notes) pushed and cleared every EVERY_MS;
// silent-notices: the same with the sound setting off; panels: every panel
// opened from the tray and closed with Escape, the task panel through its
// tabs and the chart's "全部"; chat: a chat message and its answer; mini:
// mini and back; hidden: hidden and shown by the shortcut; outage: the
// server down for 2 s (the event stream reconnects); webgl: the minimal case
// of what a return from mini does in the engine, a 400-pixel WebGL canvas made,
// given a 1024-pixel texture, drawn once, its context lost and the canvas
// dropped (webgl-kept: one such canvas made once and drawn again); demo: a demo-control event every EVERY_MS (as
// the soak makes every 5 s), which the page hears through its event stream;
// idle: nothing. Signed in as the soak's lead.
// No sound server runs unless SOUND_SERVER=1, as in the soak.
// Prints figures; asserts nothing.
import { startServerProcess } from '../../server/test/serverProcess';
import { loadavg } from 'node:os';
import { comm, processTree } from '../harness/cost';
import { startDesktop } from '../harness/desktop';
import { memoryByKind } from '../harness/memory-map';
import { pushNotice, waitForPetPage } from '../harness/pet-page';
import { sleep, start, waitFor } from '../harness/processes';
import { startSecretService, startSignedInPet } from '../harness/signed-in-pet';
import { startSoundServer } from '../harness/sound';
import { hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';
import { startDemoControl } from '../soak/demo-control';

const ACTIVITY = process.env.ACTIVITY ?? 'tones';
const MINUTES = Number(process.env.MINUTES ?? 6);
const EVERY_MS = Number(process.env.EVERY_MS ?? 1000);
const SAMPLE_SECONDS = Number(process.env.SAMPLE_SECONDS ?? 30);

const mib = (kib: number) => (kib / 1024).toFixed(1);

const PANELS = ['tasks', 'chat', 'briefing', 'history', 'settings'];
const TABS = ['管理概览', '我的任务', '时间轴'];
const count = (page: PageDriver, selector: string) => page.execute<number>('return document.querySelectorAll(arguments[0]).length;', selector);
const clickText = (page: PageDriver, selector: string, text: string) =>
  waitFor(`"${text}"`, () =>
    page.execute<boolean>(
      `const el = [...document.querySelectorAll(arguments[0])].find((c) => c.textContent.trim() === arguments[1]); el?.click(); return !!el;`,
      selector,
      text,
    ), 30_000);

async function openPanels(page: PageDriver, desktop: Parameters<typeof xdotool>[0]) {
  for (const panel of PANELS) {
    await page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload: panel }));
    await waitFor(`the ${panel} panel`, async () => (await count(page, '[data-testid="panel"]')) > 0, 30_000);
    if (panel === 'tasks') {
      for (const tab of TABS) await clickText(page, '[role="tab"]', tab);
      await clickText(page, '.gantt button', '全部');
      await waitFor('the chart', async () => (await count(page, '.gantt__bar:not(.gantt__bar--mine)')) > 0, 30_000);
    }
    await xdotool(desktop, 'key', 'Escape');
    await waitFor('no panel', async () => (await count(page, '[data-testid="panel"]')) === 0, 30_000);
  }
}

const WEBGL_CANVAS = `
  const keep = arguments[0];
  let canvas = keep ? window.__keptCanvas : undefined;
  if (!canvas) {
    canvas = document.createElement('canvas');
    canvas.width = canvas.height = 400;
    document.body.appendChild(canvas);
    if (keep) window.__keptCanvas = canvas;
  }
  const gl = canvas.getContext('webgl', { alpha: true, premultipliedAlpha: true });
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1024, 1024, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(1024 * 1024 * 4));
  gl.clearColor(0.2, 0.4, 0.6, 0.5);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.finish();
  gl.deleteTexture(texture);
  if (!keep) {
    gl.getExtension('WEBGL_lose_context')?.loseContext();
    canvas.remove();
  }`;

const tray = (page: PageDriver, payload: string) => page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload }));

async function chat(page: PageDriver, desktop: Parameters<typeof xdotool>[0]) {
  const bot = '.chat-message--bot:not(.chat-message--thinking) .chat-message__text';
  if ((await count(page, '.chat-input__field')) === 0) {
    await tray(page, 'chat');
    await waitFor('the chat', async () => (await count(page, '.chat-input__field')) > 0, 30_000);
  }
  const answered = await count(page, bot);
  await page.execute("document.querySelector('.chat-input__field').focus();");
  await xdotool(desktop, 'type', '--delay', '20', 'wo you na xie ren wu');
  await xdotool(desktop, 'key', 'Return');
  await waitFor('the chat answer', async () => (await count(page, bot)) > answered, 60_000);
}

async function miniAndBack(page: PageDriver) {
  await tray(page, 'mini');
  await waitFor('the mini bar', async () => (await count(page, '[data-testid="mini-bar"]')) > 0, 30_000);
  await tray(page, 'show');
  await waitFor('the full pet', async () => (await count(page, '[data-testid="pet-hit-area"]')) > 0, 30_000);
}

async function hiddenAndShown(page: PageDriver, desktop: Parameters<typeof xdotool>[0]) {
  for (const state of ['hidden', 'visible']) {
    await xdotool(desktop, 'key', 'ctrl+shift+p');
    await waitFor(`the page ${state}`, () => page.execute<boolean>('return document.visibilityState === arguments[0];', state), 30_000);
  }
}

async function main() {
  if (!['tones', 'silent-notices', 'panels', 'chat', 'mini', 'hidden', 'outage', 'webgl', 'webgl-kept', 'demo', 'idle'].includes(ACTIVITY)) throw new Error(`unknown ACTIVITY ${ACTIVITY}`);
  const server = await startServerProcess({ spawn: (command, args, options) => start(command, args, options).child });
  const desktop = await startDesktop({ windowManager: true, compositor: true, screen: '1280x800' });
  const keyring = startSecretService((command, args) => start(command, args, { env: desktop.env }));
  const sound = process.env.SOUND_SERVER === '1' ? await startSoundServer(desktop) : null;
  const pet = await startSignedInPet(desktop, server, {
    login: 'lead-tech',
    storage: { 'pet-poll-interval': '15', ...(ACTIVITY === 'silent-notices' ? { 'pet-sound': 'false' } : {}) },
    program: sound ? { env: { PULSE_SERVER: sound.env.PULSE_SERVER! } } : undefined,
  });
  const { program, page } = pet;
  try {
    await waitForPetPage(page);
    await sleep(5000);
    await page.execute('window.__plumwickPet.notices.getState().clear();');
    const web = processTree(program.pid).find((pid) => comm(pid) === 'WebKitWebProces');
    if (web === undefined) throw new Error('no web process');
    let history: number | undefined;
    const sample = (at: number, done: number) => {
      const kinds = memoryByKind(web);
      const heap = kinds.get('malloc heap')?.anonymousKiB ?? 0;
      const anonymous = kinds.get('anonymous')?.anonymousKiB ?? 0;
      console.log(
        `${ACTIVITY} min ${(at / 60_000).toFixed(1).padStart(5)} | activities ${String(done).padStart(4)} | malloc heap ${mib(heap)} MiB | other anonymous ${mib(anonymous)} MiB | load ${loadavg()[0].toFixed(1)}${history === undefined ? '' : ` | notices kept ${history}`}`,
      );
      return heap;
    };
    const demo = ACTIVITY === 'demo' ? startDemoControl(server.dataFile, 'lead-tech') : null;
    const activity = async (serial: number) => {
      if (ACTIVITY === 'panels') return openPanels(page, desktop);
      if (ACTIVITY === 'chat') return chat(page, desktop);
      if (ACTIVITY === 'mini') return miniAndBack(page);
      if (ACTIVITY === 'hidden') return hiddenAndShown(page, desktop);
      if (ACTIVITY === 'outage') return server.restart(2000);
      if (ACTIVITY.startsWith('webgl')) return page.execute(WEBGL_CANVAS, ACTIVITY === 'webgl-kept');
      if (demo) return void demo.next();
      await pushNotice(page, `第 ${serial} 条通知`, 'success');
      await sleep(EVERY_MS / 2);
      await page.execute('window.__plumwickPet.notices.getState().clear();');
    };
    const started = Date.now();
    let done = 0;
    let nextSample = 0;
    const first = sample(0, 0);
    let last = first;
    while (Date.now() - started < MINUTES * 60_000) {
      const turn = Date.now();
      if (ACTIVITY !== 'idle') {
        await activity(done);
        done++;
      }
      if (turn - started >= nextSample) {
        history = await page.execute<number>('return window.__plumwickPet.history.getState().entries.length;').catch(() => undefined);
        nextSample += SAMPLE_SECONDS * 1000;
        if (turn - started > 0) last = sample(turn - started, done);
      }
      await sleep(Math.max(0, EVERY_MS - (Date.now() - turn)));
    }
    last = sample(Date.now() - started, done);
    console.log(`${ACTIVITY}: malloc heap ${mib(first)} → ${mib(last)} MiB over ${done} activities: ${done ? ((last - first) / done).toFixed(2) : '-'} KiB each`);
    demo?.close();
  } finally {
    await pet.stop();
    await sound?.stop();
    await keyring.stop();
    await desktop.stop();
    await server.stop();
  }
}

await main();
