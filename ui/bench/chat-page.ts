// Figures for the chat in headless Chromium at its largest stored state (20
// conversations of 30 messages, replies of 2,000 characters): load and parse,
// first render of the chat view, time per save, stored size against the
// 5 MB local-storage quota, and the longest main-thread task while a
// 20,000-character reply is added and scrolled into view.
// Run `npm run bench:chat`.
import { rm } from 'node:fs/promises';
import { buildChatLab } from '../browser-tests/chat-lab/build';
import { openBrowserOn, seedLocalStorage } from '../browser-tests/harness';
import { largestChatState } from './fixtures';

const QUOTA_CHARS = 5 * 1024 * 1024;

async function main() {
  const labDir = await buildChatLab();
  const { browser, site, close } = await openBrowserOn(labDir);
  try {
    const page = await browser.newPage({ viewport: { width: 360, height: 480 } });
    await seedLocalStorage(page, { 'pet-chat-convos:u1': JSON.stringify(largestChatState()), 'pet-chat-current:u1': 'c19' });
    await page.addInitScript(`window.__longTasks = [];
      new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__longTasks.push(e.duration); })
        .observe({ type: 'longtask', buffered: true });
      new MutationObserver((_, observer) => {
        if (!document.querySelector('.chat-message')) return;
        window.__firstMessageAt = performance.now();
        observer.disconnect();
      }).observe(document, { childList: true, subtree: true });`);
    await page.goto(site.url);
    await page.locator('.chat-message').first().waitFor();
    const firstRender = (await page.evaluate(
      "window.__firstMessageAt - performance.getEntriesByName('lab-render')[0].startTime",
    )) as number;
    const storage = await page.evaluate('window.chatLab.storageTimes(20)') as { load: number; save: number; storedChars: number };

    await page.evaluate('window.__longTasks.length = 0');
    await page.locator('textarea').fill('贴一段长日志');
    await page.keyboard.press('Enter');
    const answered = await page.evaluate(`new Promise((resolve) => {
      const started = performance.now();
      window.chatLab.answer({ reply: '日志'.repeat(10000) });
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)));
    })`) as number;
    await page.waitForTimeout(1500);
    const longest = await page.evaluate('Math.max(0, ...window.__longTasks)') as number;

    console.log(`load and parse:           ${storage.load.toFixed(2)} ms`);
    console.log(`first render (chat view): ${firstRender.toFixed(1)} ms`);
    console.log(`save:                     ${storage.save.toFixed(2)} ms`);
    console.log(`stored size:              ${storage.storedChars} characters, ${((100 * storage.storedChars) / QUOTA_CHARS).toFixed(1)} % of 5 MB`);
    console.log(`20,000-character reply:   ${answered.toFixed(1)} ms to two frames; longest task ${longest ? `${longest.toFixed(1)} ms` : 'under 50 ms'}`);
  } finally {
    await close();
    await rm(labDir, { recursive: true, force: true });
  }
}

void main();
