// The update row of the settings panel, pressed and read through WebDriver,
// with a record of the updater's replies to the page (the host's own texts,
// which the panel does not show).
import { waitFor } from './processes';
import type { UpdaterReply } from './updater-fixture';
import type { PageDriver } from './webdriver';

const BUSY_LABELS = ['检查中...', '安装中...'];

/** Starts recording every `updater-reply` event the page is sent, whoever asked. */
export async function recordUpdaterReplies(page: PageDriver): Promise<void> {
  await page.execute(
    `const host = window.__plumwickHost;
     const dispatch = host.dispatch;
     window.__e2eUpdaterReplies = [];
     host.dispatch = (event, payload) => {
       if (event === 'updater-reply') window.__e2eUpdaterReplies.push(JSON.parse(payload));
       return dispatch(event, payload);
     };`,
  );
}

export function updaterReplies(page: PageDriver): Promise<UpdaterReply[]> {
  return page.execute<UpdaterReply[]>('return window.__e2eUpdaterReplies;');
}

export interface UpdateRow {
  /** "当前版本 v0.8.6" */
  version: string;
  message: string;
  button: string;
}

export function readUpdateRow(page: PageDriver): Promise<UpdateRow | null> {
  return page.execute<UpdateRow | null>(
    `const row = document.querySelector('.settings-update');
     if (!row) return null;
     return {
       version: row.firstElementChild.firstElementChild.textContent,
       message: row.querySelector('.settings-update__message')?.textContent ?? '',
       button: row.querySelector('button').textContent,
     };`,
  );
}

/** Clicks the row's button: "检查更新", or "安装更新" once a check found an update. */
export async function clickUpdateButton(page: PageDriver): Promise<void> {
  await page.execute(`document.querySelector('.settings-update button').click();`);
}

/**
 * Clicks the row's button and waits until the updater has replied at least
 * once and the button is no longer busy; answers the row then.
 */
export async function pressUpdateButton(page: PageDriver, timeoutMs = 60_000): Promise<UpdateRow> {
  const repliesBefore = (await updaterReplies(page)).length;
  await clickUpdateButton(page);
  return waitFor(
    'the update row to settle',
    async () => {
      const row = await readUpdateRow(page);
      if (!row || BUSY_LABELS.includes(row.button)) return undefined;
      return (await updaterReplies(page)).length > repliesBefore ? row : undefined;
    },
    timeoutMs,
  );
}
