// Starts everything the shell runs while the page lives, each job on its own,
// and returns what stops all of them.
import { endpoints } from '../shared/api/endpoints';
import { openWebConsole } from '../shared/api/web-console';
import { startTaskSync } from '../shared/sync/start-task-sync';
import { authToken } from '../shared/api/auth-token';
import { callHost } from '../shared/host/call-host';
import { listenToHost } from '../shared/host/listen-host';
import { check as checkForUpdate } from '../shared/host/updater';
import { startPetBehaviour } from '../pet/behaviour/start-pet-behaviour';
import { hasDailyMark, readMonitorId, readOpacity, setDailyMark, writePosition } from '../shared/storage/settings';
import { onOpacityChange } from '../shared/signals';
import { startBubbles } from '../bubbles';
import { useConfirmBubbleStore } from '../bubbles/confirm-bubble-store';
import { startPageNoticeHistory } from '../shared/stores/notice-history';
import { useNoticeQueue, whenGateOpen } from '../shared/stores/notice-queue';
import { dndActions, startPageQuietWatch } from '../shared/quiet/page-quiet';
import { usePetStateStore } from '../shared/stores/pet-state-store';
import { useUserStore } from '../shared/stores/user-store';
import { panelActions, setMode } from './app-actions';
import { startClickArea } from './click-area';
import { listenToCursorEvents } from './cursor-events';
import { showFullPetOnNewNotice } from './mini-bar-logic';
import type { Timers } from './press-recogniser';
import { useShellStore } from './shell-store';
import { repaintAfterVanishedContent } from './vanished-content';
import { restoreMonitor, scheduleUpdateCheck, startBriefingNotice, watchCheckinOffer, watchUserCheck } from './startup-jobs';
import { startHeldBack } from './held-back';
import { handleTrayAction } from './tray-actions';
import { readFullscreenHide, watchSetting } from '../shared/storage/settings';

const timers: Timers = {
  setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

const push = (text: string, type: 'info' | 'warn' | 'success') => useNoticeQueue.getState().push(text, type);

export function startShell(): () => void {
  const stops: (() => void)[] = [];
  stops.push(startBubbles());
  stops.push(repaintAfterVanishedContent({ root: document.body, repaint: () => void callHost('repaint_window'), timers }));
  stops.push(startPageNoticeHistory());
  stops.push(startPageQuietWatch());
  stops.push(showFullPetOnNewNotice(useNoticeQueue, usePetStateStore));

  let stopFullscreenListener: (() => void) | null = null;
  let stoppedFullscreen = false;
  const heldBack = startHeldBack({
    fullscreenState: async () => {
      const outcome = await callHost('get_fullscreen_state');
      return outcome.ok ? outcome.value : null;
    },
    onFullscreenChange: (listener) => {
      void listenToHost('fullscreen-change', listener).then((outcome) => {
        if (!outcome.ok) return;
        if (stoppedFullscreen) outcome.value();
        else stopFullscreenListener = outcome.value;
      });
      return () => {
        stoppedFullscreen = true;
        stopFullscreenListener?.();
      };
    },
    readHide: readFullscreenHide,
    watchHide: (listener) => watchSetting('pet-fullscreen-hide', listener),
    // Told once at the start too, which ends any suppression the last page left behind.
    apply: (held) => {
      useShellStore.setState({ heldBack: held });
      useNoticeQueue.getState().setHeld(held);
      void callHost('set_pet_suppressed', { suppressed: held });
    },
  });
  stops.push(() => heldBack.stop());

  const area = startClickArea({
    shell: useShellStore,
    signedIn: useUserStore,
    pet: usePetStateStore,
    confirm: useConfirmBubbleStore,
    viewport: () => ({ width: window.innerWidth, height: window.innerHeight }),
    ratio: () => window.devicePixelRatio || 1,
    updateBounds: (bounds) => void callHost('update_pet_bounds', bounds),
    setPassthroughMode: (mode) => void callHost('set_passthrough_mode', { mode }),
    savePosition: writePosition,
    timers,
    frames: { request: (callback) => requestAnimationFrame(callback), cancel: (handle) => cancelAnimationFrame(handle as number) },
  });
  stops.push(() => area.stop());
  const onResize = () => area.refresh();
  window.addEventListener('resize', onResize);
  stops.push(() => window.removeEventListener('resize', onResize));

  void restoreMonitor({
    monitorId: readMonitorId,
    setPetToMonitor: (index) => callHost('set_pet_to_monitor', { index }),
    afterRestore: () => area.refresh(),
  });

  stops.push(
    watchUserCheck({
      users: useUserStore,
      // Only a token known to be absent signs the user out; an unreachable secret store does not.
      hasToken: async () => !(await authToken.isAbsent()),
      fetchUser: endpoints.getUser,
    }),
  );

  stops.push(startTaskSync(useConfirmBubbleStore));
  stops.push(startPetBehaviour());

  stops.push(scheduleUpdateCheck({ check: checkForUpdate, push, timers }));

  let stopTray: (() => void) | null = null;
  let stopped = false;
  void listenToHost('tray-action', (payload) =>
    handleTrayAction(payload, {
      shell: useShellStore,
      panels: panelActions,
      setMode,
      openWebConsole: () => void openWebConsole(),
      dnd: (choice) => dndActions[choice](),
      callBack: () => heldBack.callBack(),
    }),
  ).then((outcome) => {
    if (!outcome.ok) return;
    if (stopped) outcome.value();
    else stopTray = outcome.value;
  });
  stops.push(() => {
    stopped = true;
    stopTray?.();
  });

  stops.push(listenToCursorEvents());

  const now = () => new Date();
  stops.push(
    watchCheckinOffer({
      users: useUserStore,
      now,
      marks: { has: (date) => hasDailyMark('checkin', date), set: (date) => setDailyMark('checkin', date) },
      fetchStatus: endpoints.getCheckinStatus,
      // The offer opens a panel, so it waits until nothing holds the pet back or keeps it quiet.
      openCheckin: () => stops.push(whenGateOpen(useNoticeQueue, () => useShellStore.setState({ openPanel: 'checkin' }))),
    }),
  );

  stops.push(
    startBriefingNotice({
      users: useUserStore,
      now,
      marks: { has: (date) => hasDailyMark('briefing', date), set: (date) => setDailyMark('briefing', date) },
      fetchBriefing: endpoints.getBriefing,
      push,
      timers,
    }),
  );

  stops.push(onOpacityChange(() => useShellStore.setState({ opacity: readOpacity() })));

  return () => {
    for (const stop of stops.reverse()) stop();
  };
}
