// Every notice the page's notice queue accepts from now on, recorded in the
// page (through the stores it exposes under WebDriver), whether it is shown
// at once or waits behind another; those on show or waiting when the
// recording starts count too.
import type { PageDriver } from './webdriver';

export interface SeenNotice {
  text: string;
  type: string;
}

export async function recordNotices(page: PageDriver): Promise<void> {
  await page.execute(`
    if (window.__e2eNotices) return;
    window.__e2eNotices = [];
    const seen = new Set();
    const note = (notice) => {
      if (!notice || seen.has(notice.id)) return;
      seen.add(notice.id);
      window.__e2eNotices.push({ text: notice.text, type: notice.type });
    };
    const noteAll = (state) => [state.current, ...state.queue].forEach(note);
    noteAll(window.__plumwickPet.notices.getState());
    window.__plumwickPet.notices.subscribe(noteAll);`);
}

export function noticesSeen(page: PageDriver): Promise<SeenNotice[]> {
  return page.execute('return window.__e2eNotices ?? [];');
}
