// Under WebDriver only, the page's stores are reachable from test scripts, so
// that end-to-end tests can make vu speak and ask as the program's own parts
// do. A page in ordinary use never sets `navigator.webdriver`.
import { sendThoughtCloud } from '../shared/signals';
import { useConfirmBubbleStore } from '../bubbles/confirm-bubble-store';
import { useNoticeHistory } from '../shared/stores/notice-history';
import { useNoticeQueue } from '../shared/stores/notice-queue';
import { usePetStateStore } from '../shared/stores/pet-state-store';
import { useSyncStatus } from '../shared/stores/sync-status-store';
import { useUserStore } from '../shared/stores/user-store';

declare global {
  interface Window {
    __plumwickPet?: unknown;
  }
}

export function exposeStoresToAutomation(): void {
  if (typeof navigator === 'undefined' || navigator.webdriver !== true) return;
  window.__plumwickPet = {
    notices: useNoticeQueue,
    history: useNoticeHistory,
    confirm: useConfirmBubbleStore,
    user: useUserStore,
    petState: usePetStateStore,
    syncStatus: useSyncStatus,
    sendThoughtCloud,
  };
}
