// What a screen reader is told, in Chromium: every polite live region's text
// changes, seen by a MutationObserver from before the page's scripts run, and
// the regions' roles and politeness from Chromium's accessibility tree.
import type { Page } from 'playwright-core';
import { afterEach, describe, expect, it } from 'vitest';
import { useBrowserOn } from './browser-session';
import { BUILT_PAGE, installFakeHost, seedLocalStorage, signedInStorage, SIGNED_IN_REPLIES } from './harness';

const session = useBrowserOn(BUILT_PAGE);
let page: Page;

afterEach(async () => {
  await page?.close();
});

async function signedInPet(): Promise<void> {
  page = await session.browser.newPage({ viewport: { width: 1600, height: 1000 } });
  await installFakeHost(page, { ...SIGNED_IN_REPLIES, get_input_activity: { isTyping: false, isClicking: false, idleSeconds: 0 } });
  await seedLocalStorage(page, signedInStorage({ x: 900, y: 400 }));
  // Script text, so that no transpiler helper ends up in the page.
  await page.addInitScript(`(() => {
    const changes = [];
    const last = new WeakMap();
    window.__liveChanges = changes;
    const seen = () => {
      for (const region of document.querySelectorAll('[aria-live]')) {
        const text = region.textContent;
        if ((last.get(region) ?? '') !== text) changes.push(text);
        last.set(region, text);
      }
    };
    new MutationObserver(seen).observe(document, { subtree: true, childList: true, characterData: true });
  })()`);
  await page.goto(session.site.url);
  await page.getByTestId('pet-hit-area').waitFor();
}

const changes = () => page.evaluate(() => (window as unknown as { __liveChanges: string[] }).__liveChanges.filter((text) => text !== ''));
const pet = (script: string) => page.evaluate(`(() => { const pet = window.__plumwickPet; ${script} })()`);

describe('live regions', () => {
  it.each([
    ['info', '早上好！今天有 3 个任务在进行'],
    ['warn', '《商城订单幂等处理》已逾期 1 天'],
    ['success', '任务完成，干得漂亮！'],
  ])('tell a %s notice once, whole, while the bubble types it', async (kind, text) => {
    await signedInPet();
    const before = await changes();
    await pet(`pet.notices.getState().push(${JSON.stringify(text)}, '${kind}');`);
    await page.waitForFunction(() => !document.querySelector('.speech-bubble .typing-cursor'), null, { timeout: 15_000 });
    await page.waitForTimeout(300);
    expect((await changes()).slice(before.length)).toEqual([text]);
  });

  it('tell the question and then its outcome, once each', async () => {
    await signedInPet();
    const before = await changes();
    await pet(`pet.confirm.getState().show({ id: 'q', text: '现在开工吗？', pendingAction: { id: 'p', toolName: 'update_task_status', args: {}, humanReadable: '开工' } });`);
    await page.locator('.confirm-bubble').waitFor();
    await pet(`pet.confirm.getState().patch({ state: 'failed', error: '网络断了' });`);
    await expect.poll(async () => (await changes()).slice(before.length).length).toBe(2);
    const told = (await changes()).slice(before.length);
    expect(told[0]).toContain('现在开工吗？');
    expect(told[1]).toContain('网络断了');
  });

  it('are polite status regions in the accessibility tree, the quiet-time one among them', async () => {
    await signedInPet();
    const client = await page.context().newCDPSession(page);
    const { nodes } = (await client.send('Accessibility.getFullAXTree')) as {
      nodes: { role?: { value: string }; properties?: { name: string; value: { value: unknown } }[] }[];
    };
    const live = nodes
      .map((node) => ({ role: node.role?.value, live: node.properties?.find((p) => p.name === 'live')?.value.value }))
      .filter((node) => node.live !== undefined && node.role === 'status');
    // The speech bubble's, the confirm bubble's and the quiet-time announcer.
    expect(live).toEqual(Array(3).fill({ role: 'status', live: 'polite' }));
  });

  it('name every icon-only control of the mode bar by its tooltip', async () => {
    await signedInPet();
    await page.getByTestId('pet-hit-area').hover();
    const names = await page.getByTestId('mode-bar').getByRole('button').evaluateAll((buttons) =>
      buttons.map((button) => [button.getAttribute('aria-label'), button.getAttribute('title')]),
    );
    expect(names.map(([label]) => label)).toEqual(['迷你模式', '任务面板', 'AI 对话', '消息记录', '控制后台']);
    expect(names.every(([label, title]) => label === title)).toBe(true);
  });
});
