// The do-not-disturb choices of the tray, the context menu and the settings
// panel. Each writes its setting (the quiet watch follows at once) and then
// says what it did, as chatter, so the words never outlast their moment.
import {
  formatUntil,
  inQuietHours,
  nextLocalTime,
  nextMorning,
  quietStatus,
  type QuietSettings,
} from './quiet-time';

const HOUR_MS = 60 * 60 * 1000;
export const RESUMED_TEXT = '🔔 提醒已恢复';
export const quietUntilText = (time: string): string => `🔕 免打扰到 ${time}，紧急消息照常显示`;

export interface DndDeps {
  now(): number;
  read(now: number): QuietSettings;
  writeDndUntil(at: number | null): void;
  writeQuietSkip(at: number | null): void;
  say(text: string): void;
}

export type DndChoice = 'dnd-1h' | 'dnd-tomorrow' | 'dnd-off';

export function createDndActions(deps: DndDeps): Record<DndChoice, () => void> {
  const quietUntil = (until: number) => {
    deps.writeDndUntil(until);
    const now = deps.now();
    const status = quietStatus(deps.read(now), now);
    if (status.until !== null) deps.say(quietUntilText(formatUntil(status.until, now)));
  };
  return {
    'dnd-1h': () => quietUntil(deps.now() + HOUR_MS),
    'dnd-tomorrow': () => quietUntil(nextMorning(deps.now())),
    'dnd-off': () => {
      const now = deps.now();
      const settings = deps.read(now);
      // The skip goes first, so the quiet watch never sees the quiet hours take over in between.
      if (settings.hoursOn && inQuietHours(settings, now)) deps.writeQuietSkip(nextLocalTime(now, settings.end));
      deps.writeDndUntil(null);
      deps.say(RESUMED_TEXT);
    },
  };
}
