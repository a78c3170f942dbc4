import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MonitorInfo } from '../../shared/host/host-calls';
import type { Update } from '../../shared/host/updater';
import { onOpacityChange } from '../../shared/signals';
import { createSettingsPanelModel, monitorLabel, type SettingsPanelDeps } from './settings-panel-model';

const monitor = (index: number, primary: boolean, extra: Partial<MonitorInfo> = {}): MonitorInfo => ({
  index,
  name: `M${index}`,
  width_phys: 1920,
  height_phys: 1080,
  width_css: 1920,
  height_css: 1080,
  scale_factor: 1,
  is_primary: primary,
  ...extra,
});
const update: Update = { id: 1, currentVersion: '0.8.6', version: '0.8.7', date: null, body: null, rawJson: {} };

function deps(overrides: Partial<SettingsPanelDeps> = {}): SettingsPanelDeps & { reloads: number } {
  const result = {
    reloads: 0,
    autostart: { isEnabled: async () => false, enable: async () => {}, disable: async () => {} },
    appVersion: async () => '0.8.6',
    listMonitors: async () => [monitor(0, true), monitor(1, false)],
    setPetToMonitor: async () => true,
    updater: { check: async () => update, downloadAndInstall: async () => {} },
    reload: () => void result.reloads++,
    setTimeout: (callback: () => void, ms: number) => void setTimeout(callback, ms),
    ...overrides,
  };
  return result;
}

describe('settings panel', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    document.documentElement.removeAttribute('data-theme');
  });

  it('reads the stored values at opening, then the three answers', async () => {
    localStorage.setItem('pet-opacity', '55');
    localStorage.setItem('pet-sound', 'false');
    localStorage.setItem('pet-api-url', 'http://example.com');
    const model = createSettingsPanelModel(deps());
    expect(model.store.getState()).toMatchObject({ autostart: true, sound: false, opacity: '55', version: '', selectedMonitor: -1 });
    await model.open();
    expect(model.store.getState()).toMatchObject({ autostart: false, version: '0.8.6', selectedMonitor: 0, apiUrl: 'http://example.com' });
    expect(model.store.getState().monitors).toHaveLength(2);
    expect(localStorage.getItem('pet-autostart')).toBe('false');
    expect(localStorage.getItem('pet-monitor-id')).toBeNull();
  });

  it('keeps the stored values when every query fails', async () => {
    const fail = async () => {
      throw new Error('no host');
    };
    const model = createSettingsPanelModel(deps({ autostart: { isEnabled: fail, enable: fail, disable: fail }, appVersion: fail, listMonitors: fail }));
    await model.open();
    expect(model.store.getState()).toMatchObject({ autostart: true, version: '', monitors: [] });
  });

  it.each([
    ['succeeds: the switch moves and the setting follows', true, false, 'false'],
    ['fails: the switch stays', false, true, null],
  ])('turning autostart off %s', async (_name, succeeds, shown, stored) => {
    const disable = vi.fn(async () => {
      if (!succeeds) throw new Error('there is no autostart entry to remove');
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const model = createSettingsPanelModel(deps({ autostart: { isEnabled: async () => true, enable: async () => {}, disable } }));
    const pending = model.setAutostart(false);
    expect(model.store.getState()).toMatchObject({ autostart: true, autostartBusy: true });
    await model.setAutostart(false);
    await pending;
    expect(disable).toHaveBeenCalledTimes(1);
    expect(model.store.getState()).toMatchObject({ autostart: shown, autostartBusy: false });
    expect(localStorage.getItem('pet-autostart')).toBe(stored);
  });

  it('writes each simple control at once', () => {
    const model = createSettingsPanelModel(deps());
    let opacitySignals = 0;
    const stop = onOpacityChange(() => opacitySignals++);
    model.setSound(false);
    model.setPositionLock(true);
    model.setFullscreenHide(false);
    model.setTheme('dark');
    model.setOpacity(30);
    model.setApiUrl('');
    model.setPollInterval(120);
    stop();
    expect(Object.fromEntries(Object.entries(localStorage))).toEqual({
      'pet-sound': 'false',
      'pet-position-lock': 'true',
      'pet-fullscreen-hide': 'false',
      'pet-theme': 'dark',
      'pet-opacity': '30',
      'pet-api-url': '',
      'pet-poll-interval': '120',
    });
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(opacitySignals).toBe(1);
    model.setTheme('light');
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
  });

  describe('monitor switch', () => {
    it('moves, stores the index, clears the position and reloads 200 ms later', async () => {
      localStorage.setItem('pet-position', '{"x":1,"y":2}');
      const asked: number[] = [];
      const d = deps({ setPetToMonitor: async (index) => (asked.push(index), true) });
      const model = createSettingsPanelModel(d);
      await model.open();
      await model.chooseMonitor(0);
      const switching = model.chooseMonitor(1);
      expect(model.store.getState().switching).toBe(true);
      await model.chooseMonitor(0);
      await switching;
      expect(asked).toEqual([1]);
      expect(localStorage.getItem('pet-monitor-id')).toBe('1');
      expect(localStorage.getItem('pet-position')).toBeNull();
      vi.advanceTimersByTime(199);
      expect(d.reloads).toBe(0);
      vi.advanceTimersByTime(1);
      expect(d.reloads).toBe(1);
    });

    it('changes nothing when the command fails', async () => {
      localStorage.setItem('pet-position', '{"x":1,"y":2}');
      const d = deps({ setPetToMonitor: async () => false });
      const model = createSettingsPanelModel(d);
      await model.open();
      await model.chooseMonitor(1);
      vi.advanceTimersByTime(1000);
      expect(model.store.getState()).toMatchObject({ switching: false, selectedMonitor: 0 });
      expect(localStorage.getItem('pet-position')).toBe('{"x":1,"y":2}');
      expect(d.reloads).toBe(0);
    });
  });

  describe('updates', () => {
    beforeEach(() => void vi.spyOn(console, 'warn').mockImplementation(() => {}));

    it.each([
      ['an offer', async () => update, 'available', 'v0.8.7 可用'],
      ['nothing', async () => null, 'latest', '已是最新版本'],
      [
        'a failure naming the server',
        async () => Promise.reject(new Error('Update check failed: Failed to connect to updates.example.com port 443')),
        'error',
        '检查更新失败',
      ],
      ['a failure without a text', async () => Promise.reject(new Error('')), 'error', '检查更新失败'],
    ])('a check that finds %s', async (_name, check, status, message) => {
      const model = createSettingsPanelModel(deps({ updater: { check, downloadAndInstall: async () => {} } }));
      const pending = model.checkUpdate();
      expect(model.store.getState().updateStatus).toBe('checking');
      await pending;
      expect(model.store.getState()).toMatchObject({ updateStatus: status, updateMessage: message });
    });

    it('installs with a progress bar and keeps the button disabled', async () => {
      const seen: unknown[] = [];
      const model = createSettingsPanelModel(
        deps({
          updater: {
            check: async () => update,
            downloadAndInstall: async (_u, progress) => {
              progress({ event: 'started', contentLength: 100 });
              progress({ event: 'progress', chunkLength: 60 });
              seen.push(model.store.getState().download);
              progress({ event: 'progress', chunkLength: 40 });
              progress({ event: 'finished' });
            },
          },
        }),
      );
      await model.installUpdate();
      expect(seen).toEqual([{ received: 60, total: 100 }]);
      expect(model.store.getState()).toMatchObject({ updateStatus: 'downloading', updateMessage: '安装完成，即将重启...' });
    });

    it.each([
      ['a second check that offers nothing shows latest', async () => null, async () => {}, 'latest', '已是最新版本'],
      [
        'a refusal naming a file shows only that it failed',
        async () => update,
        async () => Promise.reject(new Error('the installation at /home/someone/.local/plumwick-pet cannot be updated')),
        'error',
        '更新安装失败',
      ],
      ['a failure without a text', async () => update, async () => Promise.reject(new Error('')), 'error', '更新安装失败'],
    ])('%s', async (_name, check, downloadAndInstall, status, message) => {
      const model = createSettingsPanelModel(deps({ updater: { check, downloadAndInstall } }));
      await model.installUpdate();
      expect(model.store.getState()).toMatchObject({ updateStatus: status, updateMessage: message });
    });
  });

  it.each([
    [monitor(0, true), '🖥 主屏 · 1920×1080 @ 100%'],
    [monitor(1, false, { width_phys: 2560, height_phys: 1440, scale_factor: 1.5 }), '🖥 屏2 · 2560×1440 @ 150%'],
  ])('labels a monitor %#', (info, label) => {
    expect(monitorLabel(info)).toBe(label);
  });
});
