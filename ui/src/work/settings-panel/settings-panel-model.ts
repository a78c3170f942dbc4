// The settings panel's state and what its controls do. A model is made at
// each opening and reads everything afresh; every control writes at once.
import { createStore } from 'zustand/vanilla';
import type { MonitorInfo } from '../../shared/host/host-calls';
import type { DownloadEvent, Update } from '../../shared/host/updater';
import { isAllowedServerAddress } from '../../shared/storage/server-address-policy';
import * as settings from '../../shared/storage/settings';
import { sendOpacityChange } from '../../shared/signals';
import { applyTheme } from '../../shared/theme/apply-theme';

export type UpdateStatus = 'idle' | 'checking' | 'available' | 'latest' | 'error' | 'downloading';

export const POLL_CHOICES = [15, 30, 60, 120] as const;
export const MONITOR_SWITCH_RELOAD_MS = 200;

export interface SettingsPanelState {
  autostart: boolean;
  /** True while the host turns autostart on or off; the switch waits. */
  autostartBusy: boolean;
  sound: boolean;
  positionLock: boolean;
  fullscreenHide: boolean;
  opacity: string;
  theme: settings.PetTheme;
  apiUrl: string;
  pollInterval: string;
  monitors: MonitorInfo[];
  selectedMonitor: number;
  switching: boolean;
  version: string;
  updateStatus: UpdateStatus;
  updateMessage: string;
  /** Bytes received and the total, while downloading. */
  download: { received: number; total: number | null } | null;
}

export interface SettingsPanelDeps {
  autostart: { isEnabled(): Promise<boolean>; enable(): Promise<void>; disable(): Promise<void> };
  appVersion(): Promise<string>;
  /** Null when the host could not answer. */
  listMonitors(): Promise<MonitorInfo[] | null>;
  /** True when the command went through. */
  setPetToMonitor(index: number): Promise<boolean>;
  updater: {
    check(): Promise<Update | null>;
    downloadAndInstall(update: Update, onProgress: (event: DownloadEvent) => void): Promise<void>;
  };
  reload(): void;
  setTimeout(callback: () => void, ms: number): void;
}

// The host's failure texts name files of the installation and addresses of
// the update server, so the panel shows a fixed text and the details go to
// the console.
const failed = (error: unknown, shown: string) => {
  console.warn(`${shown}:`, error instanceof Error ? error.message : error);
  return shown;
};

/** A typed address the server client would refuse: it is kept but not used. */
export const isApiUrlInvalid = (text: string) => text !== '' && !isAllowedServerAddress(text);

export function createSettingsPanelModel(deps: SettingsPanelDeps) {
  const store = createStore<SettingsPanelState>(() => ({
    autostart: settings.readAutostart(),
    autostartBusy: false,
    sound: settings.readSound(),
    positionLock: settings.readPositionLocked(),
    fullscreenHide: settings.readFullscreenHide(),
    opacity: String(settings.readOpacity()),
    theme: settings.readTheme(),
    apiUrl: settings.readApiUrl(),
    pollInterval: String(settings.readPollIntervalSeconds()),
    monitors: [],
    selectedMonitor: settings.readMonitorId() ?? -1,
    switching: false,
    version: '',
    updateStatus: 'idle',
    updateMessage: '',
    download: null,
  }));
  const set = store.setState;
  let offered: Update | null = null;

  const actions = {
    /** The three queries of an opening; each fails on its own, silently. */
    open(): Promise<unknown> {
      return Promise.all([
        deps.autostart.isEnabled().then((on) => {
          settings.writeAutostart(on);
          set({ autostart: on });
        }, () => {}),
        deps.appVersion().then((version) => set({ version }), () => {}),
        deps.listMonitors().then((monitors) => {
          if (!monitors) return;
          const primary = monitors.find((monitor) => monitor.is_primary);
          set((state) => ({
            monitors,
            selectedMonitor: state.selectedMonitor === -1 && primary ? primary.index : state.selectedMonitor,
          }));
        }, () => {}),
      ]);
    },

    /** The switch moves only after the host has done it. */
    async setAutostart(on: boolean): Promise<void> {
      if (store.getState().autostartBusy) return;
      set({ autostartBusy: true });
      try {
        await (on ? deps.autostart.enable() : deps.autostart.disable());
        settings.writeAutostart(on);
        set({ autostart: on });
      } catch (error) {
        console.warn('autostart could not be changed:', error);
      } finally {
        set({ autostartBusy: false });
      }
    },

    setSound(on: boolean) {
      settings.writeSound(on);
      set({ sound: on });
    },

    setFullscreenHide(on: boolean) {
      settings.writeFullscreenHide(on);
      set({ fullscreenHide: on });
    },

    setPositionLock(on: boolean) {
      settings.writePositionLocked(on);
      set({ positionLock: on });
    },

    setTheme(theme: settings.PetTheme) {
      settings.writeTheme(theme);
      applyTheme(theme);
      set({ theme });
    },

    setOpacity(percent: number) {
      settings.writeOpacity(percent);
      set({ opacity: String(percent) });
      sendOpacityChange();
    },

    setApiUrl(text: string) {
      settings.writeApiUrl(text);
      set({ apiUrl: text });
    },

    setPollInterval(seconds: (typeof POLL_CHOICES)[number]) {
      settings.writePollIntervalSeconds(seconds);
      set({ pollInterval: String(seconds) });
    },

    async chooseMonitor(index: number): Promise<void> {
      const { switching, selectedMonitor } = store.getState();
      if (switching || index === selectedMonitor) return;
      set({ switching: true });
      if (!(await deps.setPetToMonitor(index))) return set({ switching: false });
      settings.writeMonitorId(index);
      settings.clearPosition();
      set({ selectedMonitor: index });
      deps.setTimeout(deps.reload, MONITOR_SWITCH_RELOAD_MS);
    },

    async checkUpdate(): Promise<void> {
      set({ updateStatus: 'checking', updateMessage: '' });
      try {
        offered = await deps.updater.check();
        if (offered) set({ updateStatus: 'available', updateMessage: `v${offered.version} 可用` });
        else set({ updateStatus: 'latest', updateMessage: '已是最新版本' });
      } catch (error) {
        set({ updateStatus: 'error', updateMessage: failed(error, '检查更新失败') });
      }
    },

    async installUpdate(): Promise<void> {
      set({ updateStatus: 'downloading', updateMessage: '正在下载并安装...', download: null });
      try {
        const update = await deps.updater.check();
        if (!update) return set({ updateStatus: 'latest', updateMessage: '已是最新版本' });
        await deps.updater.downloadAndInstall(update, (event) => {
          if (event.event === 'started') set({ download: { received: 0, total: event.contentLength } });
          else if (event.event === 'progress')
            set(({ download }) => ({
              download: { received: (download?.received ?? 0) + event.chunkLength, total: download?.total ?? null },
            }));
        });
        set({ updateMessage: '安装完成，即将重启...' });
      } catch (error) {
        set({ updateStatus: 'error', updateMessage: failed(error, '更新安装失败'), download: null });
      }
    },
  };

  return { store, ...actions };
}

export type SettingsPanelModel = ReturnType<typeof createSettingsPanelModel>;

/** "🖥 主屏 · 1920×1080 @ 100%" or "🖥 屏2 · 2560×1440 @ 150%". */
export function monitorLabel(monitor: MonitorInfo): string {
  const name = monitor.is_primary ? '🖥 主屏' : `🖥 屏${monitor.index + 1}`;
  return `${name} · ${monitor.width_phys}×${monitor.height_phys} @ ${Math.round(monitor.scale_factor * 100)}%`;
}
