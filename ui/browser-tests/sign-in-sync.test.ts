// Sign-in and synchronisation in Chromium against the reference server: the
// real screen and flow, the approval on the server's stand-in page, the task
// poll, a live assignment with its question, and the confirmation.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { hostCalls, installFakeHost, seedLocalStorage, setPageHidden } from './harness';
import { SCREENSHOTS, useLabWithServer } from './browser-session';
import { buildSyncLab } from './sync-lab/build';


interface Lab {
  notices: string[];
  anims: string[];
  user(): { id: string; name: string } | null;
  tasks(): { id: string; title: string; status: string }[];
  question(): { id: string; text: string; state: string } | null;
  confirm(): Promise<{ ok?: boolean }>;
}
const lab = <T>(page: Page, expression: string) =>
  page.evaluate(`(async () => { const lab = window.syncLab; return ${expression}; })()`) as Promise<T>;

describe('sign-in and synchronisation in a real browser', () => {
  const session = useLabWithServer(buildSyncLab);
  let page: Page;

  async function open(theme: 'light' | 'dark' = 'light') {
    page = await session.opened.browser.newPage({ viewport: { width: 900, height: 600 } });
    await installFakeHost(page, { 'app:version': '0.8.6' });
    await seedLocalStorage(page, { 'pet-api-url': `${session.opened.site.url}/api`, 'pet-theme': theme });
    await page.goto(session.opened.site.url);
    await page.getByRole('button', { name: '飞书登录' }).waitFor();
  }

  it('shows the sign-in card in light and dark', async () => {
    for (const theme of ['light', 'dark'] as const) {
      await open(theme);
      await page.screenshot({ path: `${SCREENSHOTS}sign-in-${theme}.png` });
      const card = await page.locator('.sign-in__card').boundingBox();
      expect(Math.abs(card!.x + card!.width / 2 - 450)).toBeLessThan(2);
      await page.close();
    }
  });

  it('signs in through the server, polls the tasks, hears an assignment live and starts it on confirmation', async () => {
    await open();
    const heartbeats: string[] = [];
    page.on('request', (request) => request.url().endsWith('/pet/heartbeat') && heartbeats.push(request.postData() ?? ''));
    await page.getByRole('button', { name: '飞书登录' }).click();
    await page.getByRole('button', { name: '⏳ 等待飞书授权...' }).waitFor();
    await page.screenshot({ path: `${SCREENSHOTS}sign-in-waiting.png` });

    const calls = await hostCalls(page);
    expect(calls.map((call) => call.name).slice(0, 2)).toEqual(['hide_window', 'opener:open_url']);
    const address = (calls[1].args as { url: string }).url;
    expect(address).toMatch(/\/api\/auth\/feishu\?state=[0-9a-z]{33,}&redirect=/);

    const browserTab = await session.opened.browser.newPage();
    await browserTab.goto(address);
    await browserTab.getByLabel(/王浩/).check();
    await browserTab.getByRole('button', { name: '同意授权' }).click();
    await browserTab.getByText('登录成功').waitFor();
    await browserTab.close();

    await page.getByTestId('signed-in').waitFor({ timeout: 5000 });
    const after = (await hostCalls(page)).map((call) => call.name);
    expect(after.indexOf('secret:set')).toBeLessThan(after.indexOf('show_window'));
    expect(await page.evaluate(() => localStorage.getItem('pet-auth-token'))).toBeNull();
    expect(await lab<Lab['user']>(page, 'lab.user()')).toMatchObject({ name: '王浩', isActive: true });

    await page.waitForFunction(() => (window as never as { syncLab: Lab }).syncLab.tasks().length > 0);
    await expect.poll(() => heartbeats.length).toBeGreaterThan(0);
    expect(JSON.parse(heartbeats[0])).toMatchObject({ isActive: true, version: '0.8.6', platform: 'linux' });

    const assigned = await session.server.cli('demo', 'assign', 'wanghao', '整理周报');
    expect(assigned.code).toBe(0);
    await page.waitForFunction(() => (window as never as { syncLab: Lab }).syncLab.question() !== null, null, { timeout: 10_000 });
    const question = await lab<{ id: string; text: string }>(page, 'lab.question()');
    expect(question.text).toBe('📋 新任务分配：《整理周报》，要我现在开工吗？');
    expect(await lab<string[]>(page, 'lab.notices')).toContain('warn 新任务分配: 整理周报');
    const taskId = question.id.replace(/^assign-/, '');

    expect(await lab<{ ok?: boolean }>(page, 'lab.confirm()')).toMatchObject({ ok: true });
    await page.waitForFunction(
      (id) => (window as never as { syncLab: Lab }).syncLab.tasks().some((task) => task.id === id && task.status === 'DOING'),
      taskId,
      { timeout: 10_000 },
    );
    const notices = await lab<string[]>(page, 'lab.notices');
    expect(notices.filter((text) => text === 'warn 新任务分配: 整理周报')).toHaveLength(1);

    // A hidden pet still hears the stream.
    await setPageHidden(page, true);
    expect((await session.server.cli('demo', 'deadline', taskId)).code).toBe(0);
    await page.waitForFunction(
      () => (window as never as { syncLab: Lab }).syncLab.notices.includes('warn ⏰ 整理周报 明天截止！'),
      null,
      { timeout: 10_000 },
    );
  }, 60_000);
});
