import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AXE_PRESENT, AXE_RUN, describeViolation, isGrave, type AxeViolation } from '../../ui/browser-tests/a11y/axe-run';
import { pushNotice } from '../harness/pet-page';
import { waitFor } from '../harness/processes';
import { startProgramWithTray } from '../harness/program-with-tray';
import { useSession } from '../harness/session';
import { signIn, waitForPage } from '../harness/signed-in-pet';
import type { TrayMenu } from '../harness/tray-menu';
import { startXtermWitness } from '../harness/xterm-witness';

const LOGIN = 'wanghao';
const POLL_SECONDS = 15;
const AXE_SOURCE = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

interface Focused {
  testId: string | null;
  role: string | null;
  text: string;
}

// The program's own engine, not Chromium: axe-core in the running page, and
// the pet by keyboard with real keys on a desktop where other windows have
// the focus too.
describe('accessibility on the real program', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1920x1080' }, server: {}, program: false });
  const page = () => session.page;
  const lesser: string[] = [];
  let tray: TrayMenu;
  let userId: string;

  const focused = () =>
    page().execute<Focused>(
      `const el = document.activeElement;
       return { testId: el?.getAttribute('data-testid') ?? null, role: el?.getAttribute('role') ?? null, text: (el?.textContent ?? '').trim() };`,
    );
  const waitFocused = (what: string, match: Partial<Focused>) =>
    waitFor(`the focus on ${what}`, async () => {
      const now = await focused();
      return Object.entries(match).every(([key, value]) => now[key as keyof Focused] === value) ? now : undefined;
    });
  const activeWindow = async () => (await session.xdotool('getactivewindow').catch(() => '')).trim();
  const openPanels = () => page().execute<string[]>(`return [...document.querySelectorAll('[data-panel]')].map((el) => el.dataset.panel);`);

  async function axeViolations(): Promise<AxeViolation[]> {
    if (!(await page().execute<boolean>(`return ${AXE_PRESENT};`))) await page().execute(`${await AXE_SOURCE}\nreturn true;`);
    return page().executeAsync(`return await ${AXE_RUN};`);
  }

  beforeAll(async () => {
    tray = await startProgramWithTray(session);
    userId = (await session.server.token(LOGIN)).userId;
    await signIn(page(), session.server, { login: LOGIN, storage: { 'pet-poll-interval': String(POLL_SECONDS) } });
  }, 90_000);

  afterAll(() => console.log(lesser.length ? `violations below serious:\n${lesser.join('\n')}` : 'no other violations'));

  it.each(['light', 'dark'])('axe-core in the program’s engine, %s: the full pet and the task panel have no serious or critical violation', async (theme) => {
    // The mark goes with the old document, so the pet found after it is the reloaded page's.
    await page().execute(`window.__beforeReload = true; localStorage.setItem('pet-theme', arguments[0]); location.reload();`, theme);
    await waitFor('the page reloaded', () =>
      page().execute<boolean>(`return !window.__beforeReload && document.documentElement.dataset.theme === (arguments[0] === 'dark' ? 'dark' : undefined);`, theme).catch(() => false),
    );
    const pet = await waitForPage(page(), '[data-testid="pet-hit-area"]');
    const grave: string[] = [];
    const audit = async (state: string) => {
      for (const violation of await axeViolations()) {
        (isGrave(violation) ? grave : lesser).push(describeViolation(`${theme} ${state}`, violation));
      }
    };

    // The pointer over the pet shows the mode bar.
    await session.xdotool('mousemove', String(Math.round(pet.x + pet.width / 2)), String(Math.round(pet.y + pet.height / 2)));
    await waitForPage(page(), '.mode-bar--visible');
    await audit('full pet with mode bar');

    await tray.choose('任务面板');
    await waitForPage(page(), '[data-panel="tasks"] .task-card');
    await audit('task panel');
    await session.xdotool('key', 'Escape');
    await waitFor('the panel closed', async () => (await openPanels()).length === 0);

    expect(grave).toEqual([]);
  });

  it('Ctrl+Shift+P gives the pet the focus; Shift+F10, Down and Return open a panel; Escape closes it and the pet has the focus', async () => {
    if (await session.mapped()) {
      await session.xdotool('key', 'ctrl+shift+p');
      await session.waitMapped(false);
    }
    await session.xdotool('key', 'ctrl+shift+p');
    await session.waitMapped(true);
    const petWindow = await session.petWindowId();
    await waitFor('the pet window active', async () => (await activeWindow()) === petWindow);
    await waitFocused('the pet', { testId: 'pet-hit-area' });

    await session.xdotool('key', 'shift+F10');
    await waitFocused('the first menu item', { role: 'menuitem', text: '任务面板' });
    await session.xdotool('key', 'Down');
    await waitFocused('the second menu item', { role: 'menuitem', text: 'AI 对话' });
    await session.xdotool('key', 'Return');
    await waitFor('the chat panel alone open', async () => (await openPanels()).join() === 'chat');
    expect(await page().execute<boolean>(`return document.querySelector('[data-testid="context-menu"]') === null;`)).toBe(true);

    await session.xdotool('key', 'Escape');
    await waitFor('the panel closed', async () => (await openPanels()).length === 0);
    await waitFocused('the pet', { testId: 'pet-hit-area' });
  });

  it('with another window focused, a notice and a poll leave the active window and the page’s focus where they were', async () => {
    const xterm = await startXtermWitness(session.desktop, session.spawn, '80x24+0+0');
    await session.xdotool('windowactivate', '--sync', xterm.window.id);
    await waitFor('the xterm active', async () => (await activeWindow()) === xterm.window.id);
    const focusBefore = await focused();
    const pollKey = `pet-task-cache-at:${userId}`;
    const polledAt = () => page().execute<string | null>(`return localStorage.getItem(arguments[0]);`, pollKey);
    const lastPoll = await polledAt();

    await pushNotice(page(), '《商城订单幂等处理》已逾期 1 天', 'warn');
    await waitForPage(page(), '.speech-bubble');
    await waitFor('a poll to land', async () => (await polledAt()) !== lastPoll, (POLL_SECONDS + 20) * 1000);

    expect(await activeWindow()).toBe(xterm.window.id);
    expect(await focused()).toEqual(focusBefore);
    // The keyboard is still the xterm's.
    await session.xdotool('type', 'still here');
    await waitFor('the typing to reach the xterm', () => xterm.typed().includes('still here'));
  });
});
