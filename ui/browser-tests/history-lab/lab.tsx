// A page that shows the notice history panel with a stored list the test
// hands over, and times how long the list takes to reach the screen.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { MemoryStorage } from '../../src/shared/storage/memory-storage';
import { createNoticeHistory, type HistoryEntry } from '../../src/shared/stores/notice-history';
import '../../src/shared/theme/theme.css';
import { HistoryPanel } from '../../src/work/history/HistoryPanel';
import './lab.css';

export interface HistoryLab {
  /** Shows the panel and resolves with the ms from the press to the first painted frame. */
  open(entries: HistoryEntry[], theme?: 'light' | 'dark'): Promise<number>;
  /** The ms one more notice takes to be kept: the list rewritten to local storage. */
  write(entries: HistoryEntry[]): number;
}

const root = createRoot(document.getElementById('root')!);
const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const lab: HistoryLab = {
  async open(entries, theme = 'light') {
    document.documentElement.setAttribute('data-theme', theme);
    flushSync(() => root.render(null));
    await nextPaint();
    const storage = new MemoryStorage();
    storage.setItem('pet-notice-history:lab', JSON.stringify(entries));
    const history = createNoticeHistory(storage);
    const started = performance.now();
    history.getState().load('lab');
    root.render(<HistoryPanel history={history} />);
    await nextPaint();
    return performance.now() - started;
  },
  write(entries) {
    localStorage.setItem('pet-notice-history:lab', JSON.stringify(entries));
    const history = createNoticeHistory(localStorage);
    history.getState().load('lab');
    const started = performance.now();
    history.getState().record({ id: 'n1', text: '新'.repeat(200), type: 'info' });
    return performance.now() - started;
  },
};

(window as unknown as { historyLab: HistoryLab }).historyLab = lab;
