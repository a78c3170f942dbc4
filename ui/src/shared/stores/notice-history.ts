// The signed-in user's past notices, saved under `pet-notice-history:<userId>`
// as a JSON array, oldest first, at most 100: {"at", "type", "text", "seen"}.
// A notice counts as seen only once the user has had it whole in front of
// them; everything else stays unread for the history panel. The list stays
// stored across sign-out, like the chat.
import { create } from 'zustand';
import { pageStorage, type KeyValueStorage } from '../storage/local-storage';
import { isObject } from '../storage/saved-record';
import { noticeHistoryKey } from '../storage/settings';
import { setNoticeRecorder, type Notice, type NoticeType } from './notice-queue';
import { useUserStore } from './user-store';

export const MAX_HISTORY = 100;
export const MAX_HISTORY_TEXT = 2000;

export interface HistoryEntry {
  at: number;
  type: NoticeType;
  text: string;
  seen: boolean;
}

export interface NoticeHistoryState {
  userId: string | null;
  entries: HistoryEntry[];
  /** Loads the user's list; null (signed out) keeps nothing. */
  load(userId: string | null): void;
  record(notice: Notice): void;
  markSeen(noticeId: string): void;
  markAllSeen(): void;
}

const TYPES = new Set<unknown>(['info', 'warn', 'success']);
const cut = (text: string) => (text.length > MAX_HISTORY_TEXT ? text.slice(0, MAX_HISTORY_TEXT) : text);

/** The stored list as far as it can be read: anything broken counts as absent. */
export function parseHistory(text: string | null): HistoryEntry[] {
  let value: unknown;
  try {
    value = JSON.parse(text ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  return value
    .filter((item) => isObject(item) && Number.isFinite(item.at) && TYPES.has(item.type) && typeof item.text === 'string')
    .map((item) => ({ at: item.at, type: item.type, text: cut(item.text), seen: item.seen === true }))
    .slice(-MAX_HISTORY);
}

export const serializeHistory = (entries: readonly HistoryEntry[]): string =>
  JSON.stringify(entries.map(({ at, type, text, seen }) => ({ at, type, text, seen })));

export const unreadCount = (entries: readonly HistoryEntry[]): number => entries.filter((entry) => !entry.seen).length;

/** "99+" above 99. */
export const unreadLabel = (count: number): string => (count > 99 ? '99+' : String(count));

export function createNoticeHistory(storage: KeyValueStorage, now: () => number = Date.now, log: (message: string) => void = console.warn) {
  // Which entry a notice on the queue became, so the bubble can mark it seen.
  const byNotice = new Map<string, HistoryEntry>();
  let failureLogged = false;

  return create<NoticeHistoryState>()((set, get) => {
    const save = (entries: HistoryEntry[]) => {
      set({ entries });
      const { userId } = get();
      if (userId === null) return;
      try {
        storage.setItem(noticeHistoryKey(userId), serializeHistory(entries));
      } catch (error) {
        // The list goes on in memory; one line in the log is enough.
        if (!failureLogged) log(`notice history not saved: ${String(error)}`);
        failureLogged = true;
      }
    };
    const replace = (old: HistoryEntry, next: HistoryEntry, entries: HistoryEntry[]) =>
      entries.map((entry) => (entry === old ? next : entry));

    return {
      userId: null,
      entries: [],
      load: (userId) => {
        if (userId === get().userId) return;
        byNotice.clear();
        set({ userId, entries: userId === null ? [] : parseHistory(storage.getItem(noticeHistoryKey(userId))) });
      },
      record: (notice) => {
        if (get().userId === null) return;
        const entry: HistoryEntry = { at: now(), type: notice.type, text: cut(notice.text), seen: false };
        byNotice.set(notice.id, entry);
        save([...get().entries, entry].slice(-MAX_HISTORY));
      },
      markSeen: (noticeId) => {
        const entry = byNotice.get(noticeId);
        const { entries } = get();
        if (!entry || entry.seen || !entries.includes(entry)) return;
        const seen = { ...entry, seen: true };
        byNotice.set(noticeId, seen);
        save(replace(entry, seen, entries));
      },
      markAllSeen: () => {
        const { entries } = get();
        if (unreadCount(entries) === 0) return;
        byNotice.clear();
        save(entries.map((entry) => (entry.seen ? entry : { ...entry, seen: true })));
      },
    };
  });
}

export const useNoticeHistory = createNoticeHistory(pageStorage);

/** Follows the signed-in user and keeps every notice the queue accepts for the history. */
export function startPageNoticeHistory(): () => void {
  const follow = (user: { id: string } | null) => useNoticeHistory.getState().load(user?.id ?? null);
  follow(useUserStore.getState().user);
  const unsubscribe = useUserStore.subscribe((state) => follow(state.user));
  setNoticeRecorder((notice) => useNoticeHistory.getState().record(notice));
  return () => {
    unsubscribe();
    setNoticeRecorder(() => {});
  };
}
