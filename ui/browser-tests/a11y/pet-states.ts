// The page's states, reached as a user and the program's own parts reach
// them, for walks that inspect each one: the built page in Chromium against
// the reference server, signed out, as a member and as a lead, light and dark.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { startServerProcess, type ServerProcess } from '../../../server/test/serverProcess';
import { BUILT_PAGE, emitHostEvent, installFakeHost, openBrowserOn, seedLocalStorage, type BrowserOnSite } from '../harness';

export type Theme = 'light' | 'dark';
export type Login = 'wanghao' | 'lead-tech' | null;

export interface PetStep {
  name: string;
  show(page: Page): Promise<void>;
}

export interface PetWalk {
  login: Login;
  steps: PetStep[];
}

const VIEW = { width: 1280, height: 860 };
const PET = { x: 820, y: 300 };

const MONITORS = [
  { index: 0, name: 'HDMI-1', width_phys: 1920, height_phys: 1080, width_css: 1920, height_css: 1080, scale_factor: 1, is_primary: true },
  { index: 1, name: 'DP-1', width_phys: 2560, height_phys: 1440, width_css: 1707, height_css: 960, scale_factor: 1.5, is_primary: false },
];

// A stored conversation whose cards stand in every state but executing
// (a stored one reads back as failed); confirming its pending card while the
// answer is held shows that one.
const CHAT_WITH_CARDS = {
  id: 'walk-chat',
  title: '帮我把埋点任务标成完成',
  updatedAt: Date.now() - 3_600_000,
  messages: [
    { id: 1, role: 'user', content: '帮我把埋点任务标成完成，顺便看看商城的任务' },
    {
      id: 2,
      role: 'bot',
      content: '好的，这几件事需要你确认：',
      pendingActions: [
        ['pending', '完成《公会战日志埋点》'],
        ['done', '开始《商城订单幂等处理》'],
        ['cancelled', '把《服务器扩容评估》转给林晓峰'],
        ['failed', '完成《活动页性能优化》', '任务已被归档'],
      ].map(([state, humanReadable, error]) => ({
        id: `walk-${state}`,
        toolName: 'update_task_status',
        args: { taskId: 'walk' },
        humanReadable,
        state,
        ...(error ? { error } : {}),
      })),
    },
  ],
};

export interface PetStatesSession {
  server: ServerProcess;
  opened: BrowserOnSite;
}

/** The reference server and the built page in Chromium, its /api passed on to the server. */
export function usePetStates(): PetStatesSession {
  const session = {} as PetStatesSession;
  beforeAll(async () => {
    session.server = await startServerProcess();
    session.opened = await openBrowserOn(BUILT_PAGE, session.server.origin);
  }, 90_000);
  afterAll(async () => {
    await session.opened?.close();
    await session.server?.stop();
  });
  return session;
}

/** A page as the program shows it: signed in as `login` (or signed out), with the full pet shown. */
export async function openPet(session: PetStatesSession, login: Login, theme: Theme): Promise<Page> {
  const page = await session.opened.browser.newPage({ viewport: VIEW });
  const storage: Record<string, string> = {
    'pet-api-url': `${session.opened.site.url}/api`,
    'pet-theme': theme,
    'pet-position': JSON.stringify(PET),
    'pet-state': JSON.stringify({ state: { mode: 'full' }, version: 0 }),
  };
  let token: string | null = null;
  if (login) {
    const signedIn = await session.server.token(login);
    token = signedIn.token;
    const answer = await fetch(`${session.server.api}/users/${signedIn.userId}`, { headers: { Authorization: `Bearer ${token}` } });
    storage['pet-user'] = JSON.stringify({ state: { user: await answer.json() }, version: 0 });
    storage[`pet-chat-convos:${signedIn.userId}`] = JSON.stringify([CHAT_WITH_CARDS]);
  }
  await installFakeHost(page, {
    'secret:get': token,
    'app:version': '0.8.6',
    list_monitors: MONITORS,
    get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 },
  });
  await seedLocalStorage(page, storage);
  await page.goto(session.opened.site.url);
  await page.waitForFunction(() => 'documentElement' in document && document.querySelector('#root > *') !== null);
  return page;
}

const settle = (page: Page, ms = 400) => page.waitForTimeout(ms);

/** Waits until every transition and finite animation has run out, so colours are the ones that stay. */
export const untilStill = (page: Page) =>
  page.waitForFunction(
    () => document.getAnimations().every((run) => run.playState !== 'running' || run.effect?.getTiming().iterations === Infinity),
    null,
    { timeout: 10_000 },
  );
const hit = (page: Page) => page.getByTestId('pet-hit-area');
const tray = async (page: Page, action: string) => {
  await emitHostEvent(page, 'tray-action', action);
  await settle(page);
};
const script = (page: Page, text: string) => page.evaluate(text);

/** Keeps the page's requests to `path` (below /api) unanswered for the rest of the page's life. */
const hold = (page: Page, path: string) => page.route(`**/api${path}`, () => undefined);

/** Answers the page's requests to `path` with `status` and `body` while `show` runs. */
async function answering(page: Page, path: string, status: number, body: unknown, show: () => Promise<void>): Promise<void> {
  await page.route(`**/api${path}`, (route) => route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(body) }));
  try {
    await show();
  } finally {
    await page.unroute(`**/api${path}`);
  }
}

/** Back to the bare pet: no panel, menu, bubble or cloud, pointer away. */
async function bare(page: Page): Promise<void> {
  await page.mouse.move(5, 5);
  await script(page, `(() => { const pet = window.__plumwickPet; pet.notices.getState().clear(); pet.confirm.getState().dismiss(); pet.sendThoughtCloud('idle'); })()`);
  await tray(page, 'show');
}

async function openMenu(page: Page): Promise<void> {
  await hit(page).click({ button: 'right', position: { x: 40, y: 40 } });
  await page.getByTestId('context-menu').waitFor();
}

async function menuItem(page: Page, name: string | RegExp): Promise<void> {
  await openMenu(page);
  await page.getByRole('menuitem', { name }).click();
  await settle(page);
}

async function panel(page: Page, action: string, ready: string): Promise<void> {
  await bare(page);
  await tray(page, action);
  await page.locator(ready).first().waitFor({ timeout: 15_000 });
  await settle(page);
}

const notice = (kind: string, text: string): PetStep => ({
  name: `speech bubble ${kind}`,
  show: async (page) => {
    await bare(page);
    await script(page, `window.__plumwickPet.notices.getState().push(${JSON.stringify(text)}, '${kind}')`);
    await page.locator('.speech-bubble').waitFor();
    await page.waitForFunction(() => document.querySelector('.speech-bubble__rest') === null || document.querySelector('.speech-bubble__rest')!.textContent === '', null, { timeout: 15_000 });
  },
});

const confirmIn = (state: string): PetStep => ({
  name: `confirm bubble ${state}`,
  show: async (page) => {
    await bare(page);
    await script(page, `(() => {
      const store = window.__plumwickPet.confirm.getState();
      store.show({ id: 'walk', text: '要把《公会战匹配服务》标成完成吗？', pendingAction: { id: 'p', toolName: 'update_task_status', args: { taskId: 't' }, humanReadable: '完成《公会战匹配服务》' } });
      if ('${state}' !== 'pending') store.patch({ state: '${state}' });
    })()`);
    await page.locator('.confirm-bubble').waitFor();
    await settle(page);
  },
});

const badge = (state: 'syncing' | 'stale', lastSuccessAt: number | null): PetStep => ({
  name: `task panel badge ${state}${lastSuccessAt === null ? ' offline' : ''}`,
  show: async (page) => {
    await panel(page, 'tasks', '.task-card');
    await script(page, `window.__plumwickPet.syncStatus.setState({ state: '${state}', lastSuccessAt: ${lastSuccessAt} })`);
    await settle(page);
  },
});

const PET_STEPS: PetStep[] = [
  { name: 'full pet with mode bar', show: async (page) => (await bare(page), await hit(page).hover(), await settle(page)) },
  { name: 'context menu', show: async (page) => (await bare(page), await openMenu(page)) },
  {
    name: 'quiet mark and mode bar',
    show: async (page) => {
      await bare(page);
      await menuItem(page, /免打扰 1 小时/);
      await hit(page).hover();
      await page.getByTestId('quiet-mark').waitFor();
    },
  },
  { name: 'context menu while quiet', show: async (page) => (await bare(page), await openMenu(page)) },
  { name: 'quiet ended', show: async (page) => (await bare(page), await menuItem(page, /恢复提醒/)) },
  notice('info', '早上好！今天有 3 个任务在进行'),
  notice('warn', '《商城订单幂等处理》已逾期 1 天'),
  notice('success', '任务完成，干得漂亮！'),
  confirmIn('pending'),
  confirmIn('executing'),
  confirmIn('done'),
  confirmIn('failed'),
  {
    name: 'thought cloud',
    show: async (page) => {
      await bare(page);
      await script(page, `window.__plumwickPet.sendThoughtCloud('answering')`);
      await page.locator('.thought-cloud').waitFor();
      await settle(page, 800);
    },
  },
  { name: 'chat panel', show: (page) => panel(page, 'chat', '[data-panel="chat"] textarea') },
  {
    name: 'chat history',
    show: async (page) => {
      await page.getByRole('button', { name: '历史对话' }).click();
      await page.locator('.chat-history__open').first().waitFor();
    },
  },
  {
    name: 'chat with every card state',
    show: async (page) => {
      await page.locator('.chat-history__open').first().click();
      await page.locator('.action-card[data-state="failed"]').waitFor();
    },
  },
  {
    name: 'chat card executing',
    show: async (page) => {
      await hold(page, '/pet/confirm-action');
      await page.getByRole('button', { name: '✓ 确认执行' }).click();
      await page.locator('.action-card[data-state="executing"]').waitFor();
    },
  },
  { name: 'briefing panel', show: (page) => panel(page, 'briefing', '[data-panel="briefing"] .panel__body > *') },
  {
    name: 'briefing empty',
    show: (page) => answering(page, '/briefing/today', 200, { date: null, payload: null }, () => panel(page, 'briefing', '.briefing__note:not([role])')),
  },
  {
    name: 'briefing failed',
    show: (page) => answering(page, '/briefing/today', 500, { error: '简报服务暂不可用' }, () => panel(page, 'briefing', '.briefing__failed')),
  },
  { name: 'check-in panel', show: async (page) => (await bare(page), await menuItem(page, '每日站会'), await page.locator('[data-panel="checkin"]').waitFor()) },
  {
    name: 'check-in done',
    show: async (page) => {
      const form = page.locator('[data-panel="checkin"]');
      await form.getByLabel('昨天完成了什么？').fill('公会战匹配服务联调');
      await form.getByLabel('今天打算做什么？').fill('日志埋点');
      await form.getByRole('button', { name: /提交/ }).click();
      await page.locator('.checkin--done').waitFor();
    },
  },
  { name: 'settings with two monitors', show: (page) => panel(page, 'settings', 'text=屏2') },
  {
    name: 'notice history',
    show: async (page) => {
      await bare(page);
      await hit(page).hover();
      await page.getByTitle('消息记录').click();
      await page.locator('[data-panel="history"]').waitFor();
      await settle(page);
    },
  },
  {
    name: 'notice history empty',
    show: async (page) => {
      await script(page, `window.__plumwickPet.history.setState({ entries: [] })`);
      await page.locator('.history-panel__empty').waitFor();
    },
  },
  {
    name: 'mini bar collapsed',
    show: async (page) => {
      await bare(page);
      await script(page, `window.__plumwickPet.history.getState().record({ id: 'walk-unread', text: '《商城订单幂等处理》已逾期 1 天', type: 'warn' })`);
      await tray(page, 'mini');
      await page.getByTestId('mini-bar').waitFor();
    },
  },
  {
    name: 'mini bar expanded with both counts',
    show: async (page) => (await page.getByTestId('mini-bar').hover(), await page.locator('.mini-bar__unread').waitFor(), await settle(page)),
  },
];

export const WALKS: PetWalk[] = [
  {
    login: null,
    steps: [
      { name: 'sign-in', show: (page) => page.getByRole('button', { name: '飞书登录' }).waitFor() },
      {
        name: 'sign-in waiting',
        show: async (page) => {
          await page.getByRole('button', { name: '飞书登录' }).click();
          await page.getByRole('button', { name: /等待飞书授权/ }).waitFor();
        },
      },
    ],
  },
  {
    login: 'wanghao',
    steps: [
      ...PET_STEPS,
      { name: 'task panel (member)', show: (page) => panel(page, 'tasks', '.task-card') },
      badge('syncing', Date.now() - 600_000),
      badge('stale', Date.now() - 2 * 86_400_000),
      badge('stale', null),
      {
        name: 'estimate row sending',
        show: async (page) => {
          await panel(page, 'tasks', '.estimate-row');
          await hold(page, '/tasks/*/estimate-propose');
          await page.locator('.estimate-row button').first().click();
          await page.locator('.estimate-row button:disabled').first().waitFor();
        },
      },
    ],
  },
  {
    login: 'lead-tech',
    steps: ['管理概览', '我的任务', '时间轴'].map((tab) => ({
      name: `task panel (lead) ${tab}`,
      show: async (page: Page) => {
        await panel(page, 'tasks', '[role="tab"]');
        await page.getByRole('tab', { name: tab }).click();
        await page.waitForTimeout(1200);
      },
    })),
  },
];
