// Quiet time bound to the page: the settings in local storage, the page's
// clock and timers, and the notice queue whose gate it sets.
import { QUIET_KEYS, readQuietSettings, watchSetting, writeDndUntil, writeQuietSkip } from '../storage/settings';
import { useNoticeQueue } from '../stores/notice-queue';
import { pageTimers } from '../sync/timers';
import { createDndActions } from './dnd-actions';
import { quietAnnouncement, useQuietAnnouncement } from './quiet-announcement';
import { startQuietWatch, useQuietStore } from './quiet-watch';

export const dndActions = createDndActions({
  now: Date.now,
  read: readQuietSettings,
  writeDndUntil,
  writeQuietSkip,
  say: (text) => useNoticeQueue.getState().push(text, 'info', 'chatter'),
});

export function startPageQuietWatch(): () => void {
  return startQuietWatch({
    now: Date.now,
    timers: pageTimers,
    read: readQuietSettings,
    watch: (listener) => {
      const stops = QUIET_KEYS.map((key) => watchSetting(key, listener));
      return () => stops.forEach((stop) => stop());
    },
    publish: (status) => {
      useQuietStore.setState(status);
      useNoticeQueue.getState().setQuiet(status.quiet);
    },
    changedByItself: (status) => useQuietAnnouncement.setState({ text: quietAnnouncement(status) }),
  });
}
