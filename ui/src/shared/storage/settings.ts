// Every local setting of the page, read from local storage each time it is
// used and written back as text. A value that is absent or cannot be read as
// its kind counts as absent and takes the setting's default. Every key the
// page keeps in local storage is named here, those of the records other
// modules save whole included, so that one file shows them all.
import {
  DEFAULT_QUIET_END,
  DEFAULT_QUIET_START,
  formatClock,
  parseClock,
  parseInstant,
  type QuietSettings,
} from '../quiet/quiet-time';
import { readKey, removeKey, writeKey } from './local-storage';

export type PetSize = 'small' | 'medium' | 'large';
export type PetTheme = 'light' | 'dark';
export interface PetPosition {
  x: number;
  y: number;
}

export const DEFAULT_POLL_INTERVAL_SECONDS = 30;
export const DEFAULT_OPACITY = 100;
export const MIN_OPACITY = 30;

type SettingListener = () => void;
const listeners = new Map<string, Set<SettingListener>>();

/**
 * Calls `listener` whenever `key` is written through this module or changed
 * by another page of the same origin. Returns the unsubscribe function.
 */
export function watchSetting(key: string, listener: SettingListener): () => void {
  let set = listeners.get(key);
  if (!set) listeners.set(key, (set = new Set()));
  set.add(listener);
  return () => void set.delete(listener);
}

function notify(key: string): void {
  for (const listener of [...(listeners.get(key) ?? [])]) listener();
}

if (typeof window !== 'undefined') {
  window.addEventListener('storage', (event) => {
    if (event.key === null) for (const key of listeners.keys()) notify(key);
    else notify(event.key);
  });
}

function write(key: string, value: string): void {
  writeKey(key, value);
  notify(key);
}

function remove(key: string): void {
  removeKey(key);
  notify(key);
}

const readFlag = (key: string, absent: boolean): boolean => {
  const value = readKey(key);
  return value === null ? absent : value === 'true';
};

const readJson = (key: string): unknown => {
  const text = readKey(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
};

/** The first ten characters of the current time in ISO 8601 UTC (YYYY-MM-DD). */
export function utcDate(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}

// --- project server address -------------------------------------------------

/** The text of `pet-api-url` as the user typed it; empty when absent. */
export const readApiUrl = (): string => readKey('pet-api-url') ?? '';
export const writeApiUrl = (url: string): void => write('pet-api-url', url);

// --- task polling -----------------------------------------------------------

export function readPollIntervalSeconds(): number {
  const text = readKey('pet-poll-interval');
  const seconds = text === null || text.trim() === '' ? NaN : Number(text);
  return Number.isFinite(seconds) && seconds > 0 ? seconds : DEFAULT_POLL_INTERVAL_SECONDS;
}
export const writePollIntervalSeconds = (seconds: number): void => write('pet-poll-interval', String(seconds));

// --- the pet's look and place -----------------------------------------------

export function readSize(): PetSize {
  const value = readKey('pet-size');
  return value === 'small' || value === 'large' ? value : 'medium';
}
export const writeSize = (size: PetSize): void => write('pet-size', size);

export function readPosition(): PetPosition | null {
  const value = readJson('pet-position') as Partial<PetPosition> | undefined;
  if (typeof value !== 'object' || value === null) return null;
  const { x, y } = value;
  return Number.isFinite(x) && Number.isFinite(y) ? { x: x as number, y: y as number } : null;
}
export const writePosition = (position: PetPosition): void =>
  write('pet-position', JSON.stringify({ x: position.x, y: position.y }));
export const clearPosition = (): void => remove('pet-position');

export const readPositionLocked = (): boolean => readFlag('pet-position-lock', false);
export const writePositionLocked = (locked: boolean): void => write('pet-position-lock', String(locked));

/** Opacity in percent, a whole number from 30 to 100. */
export function readOpacity(): number {
  const text = readKey('pet-opacity');
  const percent = text === null || text.trim() === '' ? NaN : Number(text);
  return Number.isInteger(percent) && percent >= MIN_OPACITY && percent <= 100 ? percent : DEFAULT_OPACITY;
}
export const writeOpacity = (percent: number): void => write('pet-opacity', String(percent));

export const readTheme = (): PetTheme => (readKey('pet-theme') === 'dark' ? 'dark' : 'light');
export const writeTheme = (theme: PetTheme): void => write('pet-theme', theme);

/** Sound is on unless the setting is exactly `false`. */
export const readSound = (): boolean => readKey('pet-sound') !== 'false';
export const writeSound = (on: boolean): void => write('pet-sound', String(on));

/** The chosen monitor's index, or null when none was chosen. */
export function readMonitorId(): number | null {
  const text = readKey('pet-monitor-id');
  return text !== null && /^\d+$/.test(text) ? Number(text) : null;
}
export const writeMonitorId = (index: number): void => write('pet-monitor-id', String(index));

export const readAutostart = (): boolean => readFlag('pet-autostart', true);
export const writeAutostart = (on: boolean): void => write('pet-autostart', String(on));

// --- once-a-day marks ---------------------------------------------------------

export const readLastGreetDate = (): string | null => readKey('pet-last-greet-date');
export const writeLastGreetDate = (date: string): void => write('pet-last-greet-date', date);
export const readLastRemindDate = (): string | null => readKey('pet-last-remind-date');
export const writeLastRemindDate = (date: string): void => write('pet-last-remind-date', date);

export type DailyMark = 'checkin' | 'briefing';
const dailyMarkKey = (mark: DailyMark, date: string) =>
  mark === 'checkin' ? `checkin-${date}` : `briefing-bubble-shown:${date}`;

export const hasDailyMark = (mark: DailyMark, date: string): boolean => readKey(dailyMarkKey(mark, date)) !== null;
export const setDailyMark = (mark: DailyMark, date: string): void => write(dailyMarkKey(mark, date), '1');

// --- chat history -------------------------------------------------------------
// The chat keeps its own JSON under these keys (see work/chat/chat-storage.ts).

export const chatConversationsKey = (userId: string): string => `pet-chat-convos:${userId}`;
export const chatCurrentKey = (userId: string): string => `pet-chat-current:${userId}`;
/** The older layout without a user id, moved to the signed-in user's keys at load. */
export const LEGACY_CHAT_CONVERSATIONS_KEY = 'pet-chat-convos';
export const LEGACY_CHAT_CURRENT_KEY = 'pet-chat-current';

// --- offline task list ----------------------------------------------------------
// The last polled open tasks of a user and when that poll was (see shared/sync/task-cache.ts).

export const taskCacheKey = (userId: string): string => `pet-task-cache:${userId}`;
export const taskCacheTimeKey = (userId: string): string => `pet-task-cache-at:${userId}`;

// --- records saved whole by other modules ---------------------------------------

/** The pet-state store's saved record. */
export const PET_STATE_KEY = 'pet-state';
/** The user store's saved record. */
export const USER_KEY = 'pet-user';
/** The sign-in token's name in the secret store, and the key where older versions left it in the clear. */
export const AUTH_TOKEN_KEY = 'pet-auth-token';

// --- stepping aside and keeping quiet -------------------------------------------

/** Hide while another program is full-screen on the pet's monitor: on unless exactly `false`. */
export const readFullscreenHide = (): boolean => readKey('pet-fullscreen-hide') !== 'false';
export const writeFullscreenHide = (on: boolean): void => write('pet-fullscreen-hide', String(on));

export const QUIET_KEYS = ['pet-quiet-hours', 'pet-quiet-start', 'pet-quiet-end', 'pet-dnd-until', 'pet-quiet-skip'] as const;

export function readQuietSettings(now: number): QuietSettings {
  return {
    hoursOn: readFlag('pet-quiet-hours', false),
    start: parseClock(readKey('pet-quiet-start')) ?? DEFAULT_QUIET_START,
    end: parseClock(readKey('pet-quiet-end')) ?? DEFAULT_QUIET_END,
    dndUntil: parseInstant(readKey('pet-dnd-until'), now),
    skipUntil: parseInstant(readKey('pet-quiet-skip'), now),
  };
}
/** The stored start or end as written, for a settings list that must show an off-grid value. */
export const readQuietClock = (edge: 'start' | 'end'): number =>
  parseClock(readKey(`pet-quiet-${edge}`)) ?? (edge === 'start' ? DEFAULT_QUIET_START : DEFAULT_QUIET_END);
export const writeQuietHours = (on: boolean): void => write('pet-quiet-hours', String(on));
export const writeQuietClock = (edge: 'start' | 'end', minutes: number): void =>
  write(`pet-quiet-${edge}`, formatClock(minutes));

const writeInstant = (key: string, at: number | null) => (at === null ? remove(key) : write(key, String(at)));
export const writeDndUntil = (at: number | null): void => writeInstant('pet-dnd-until', at);
export const writeQuietSkip = (at: number | null): void => writeInstant('pet-quiet-skip', at);

// --- notice history -------------------------------------------------------------
// Kept whole as JSON by shared/stores/notice-history.ts.

export const noticeHistoryKey = (userId: string): string => `pet-notice-history:${userId}`;
