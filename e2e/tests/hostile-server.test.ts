import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { hostileStrings } from '../../server/src/hostile/hostileValues';
import { artifactsDir } from '../harness/artifacts';
import { startCanary, type Canary } from '../harness/canary';
import { pushNotice, sendThoughtCloud } from '../harness/pet-page';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { recordPageFaults, viewFaults } from '../harness/view-checks';

const SCREENSHOTS = `${artifactsDir}/hostile`;

// The real program against a server whose every answer is hostile (texts that
// are markup, huge, right-to-left or invisible; numbers out of range; wrong
// types; a __proto__ key): every view must show it as plain text, in place,
// without errors, and nothing may run or load.
describe('the pet against a hostile server', () => {
  let canary: Canary;
  const session = useSession({
    desktop: { windowManager: true, compositor: true, screen: '1920x1080' },
    server: {
      args: async () => {
        canary = await startCanary();
        return ['--hostile', '20261216', '--canary', canary.origin];
      },
    },
    program: false,
  });
  const page = () => session.page;
  const strings = () => hostileStrings(canary.origin);

  beforeAll(async () => {
    mkdirSync(SCREENSHOTS, { recursive: true });
    startSecretService(session.spawn);
    await session.startProgram();
    await session.petWindowId();
  }, 90_000);
  afterAll(() => canary?.close());

  const tray = (action: string) => session.builtin('event:emit', { event: 'tray-action', payload: action });
  const settle = () => sleep(2500);
  const checkView = async (name: string) => {
    await settle();
    await session.desktop.screenshot(`${SCREENSHOTS}/${name}.png`).catch(() => {});
    return { view: name, faults: await viewFaults(page()) };
  };
  const clean = (view: string) => ({ view, faults: [] });

  const panelViews = async (role: string, theme: string, manager: boolean) => {
    const seen: { view: string; faults: string[] }[] = [];
    await tray('tasks');
    await waitForPage(page(), '[data-testid="panel"]');
    if (manager) {
      const tabs = await waitFor('the manager tabs', () =>
        page().execute<number>('return document.querySelectorAll(\'[role="tab"]\').length;').then((count) => count || undefined),
      );
      for (let tab = 0; tab < tabs; tab++) {
        await page().execute('document.querySelectorAll(\'[role="tab"]\')[arguments[0]].click();', tab);
        seen.push(await checkView(`${role}-${theme}-tasks-tab${tab + 1}`));
      }
    } else {
      seen.push(await checkView(`${role}-${theme}-tasks`));
    }
    for (const panel of ['chat', 'briefing', 'settings']) {
      await tray(panel);
      seen.push(await checkView(`${role}-${theme}-${panel}`));
    }
    await tray('show');
    return seen;
  };

  const bubbleViews = async (role: string, theme: string) => {
    const seen: { view: string; faults: string[] }[] = [];
    // Markup, right-to-left with an override, 100,000 characters without a space.
    for (const [index, kind] of (['info', 'warn', 'success'] as const).entries()) {
      await pushNotice(page(), strings()[[0, 8, 6][index]!]!, kind);
      seen.push(await checkView(`${role}-${theme}-notice-${kind}`));
    }
    await page().execute(
      `window.__plumwickPet.confirm.getState().show({ id: 'hostile', text: arguments[0], pendingAction: { id: 'p', toolName: 'update_task_status', args: { taskId: arguments[1] }, humanReadable: arguments[2] } });`,
      strings()[8],
      strings()[0],
      strings()[6],
    );
    seen.push(await checkView(`${role}-${theme}-confirm`));
    await sendThoughtCloud(page(), 'answering');
    seen.push(await checkView(`${role}-${theme}-thought-cloud`));
    await tray('mini');
    await waitForPage(page(), '[data-testid="mini-bar"]');
    seen.push(await checkView(`${role}-${theme}-mini-bar`));
    await tray('show');
    return seen;
  };

  it.each([
    ['member', 'wanghao', 'light', false],
    ['member', 'wanghao', 'dark', false],
    ['lead', 'lead-tech', 'light', true],
    ['lead', 'lead-tech', 'dark', true],
  ])('as a %s (%s) in the %s palette every view shows the data as text, in place, and nothing runs', async (role, login, theme, manager) => {
    await signIn(page(), session.server, { login, storage: { 'pet-theme': theme } });
    await recordPageFaults(page());
    const views = [...(await panelViews(role, theme, manager)), ...(await bubbleViews(role, theme))];
    expect(views).toEqual(views.map(({ view }) => clean(view)));
    expect(canary.hits).toEqual([]);
    // Each answer carries a __proto__ key with levelKey "boss": a member must stay a member.
    const levelKey = await page().execute<string | null>('return window.__plumwickPet.user.getState().user?.levelKey ?? null;');
    expect(manager ? levelKey !== 'boss' : levelKey === null || !['boss', 'lead'].includes(levelKey)).toBe(true);
    if (!manager) {
      await tray('tasks');
      await waitForPage(page(), '[data-testid="panel"]');
      expect(await page().execute<number>('return document.querySelectorAll(\'[role="tab"]\').length;')).toBe(0);
      await tray('show');
    }
    // A dozen views, each settled and checked: minutes on a loaded machine.
  }, 300_000);
});
