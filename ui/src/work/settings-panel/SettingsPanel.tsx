// The settings panel: every control writes its setting at once.
import { useEffect, useMemo } from 'react';
import { useStore } from 'zustand';
import { callHost } from '../../shared/host/call-host';
import { autostart } from '../../shared/host/autostart';
import { app } from '../../shared/host/app-info';
import { check, downloadAndInstall } from '../../shared/host/updater';
import { openWebConsole } from '../../shared/api/web-console';
import { DEFAULT_API_BASE_URL } from '../../shared/storage/server-addresses';
import type { PetSize } from '../../shared/storage/settings';
import {
  createSettingsPanelModel, isApiUrlInvalid, monitorLabel, POLL_CHOICES, type SettingsPanelDeps,
} from './settings-panel-model';
import { QuietSection } from './QuietSection';
import { Row, Switch } from './settings-controls';
import './settings-panel.css';

export interface SettingsPanelProps {
  size: PetSize;
  onSizeChange(size: PetSize): void;
  onBestPosition(): void;
  onResetPosition(): void;
  /** Replaced in tests. */
  deps?: SettingsPanelDeps;
}

const hostDeps: SettingsPanelDeps = {
  autostart,
  appVersion: app.getVersion,
  listMonitors: async () => {
    const outcome = await callHost('list_monitors');
    return outcome.ok && Array.isArray(outcome.value) ? outcome.value : null;
  },
  setPetToMonitor: async (index) => (await callHost('set_pet_to_monitor', { index })).ok,
  updater: { check, downloadAndInstall },
  reload: () => window.location.reload(),
  setTimeout: (callback, ms) => void window.setTimeout(callback, ms),
};

const AUTOSTART_TEXT = /Windows/.test(navigator.userAgent) ? 'Windows 启动时自动打开宠物' : '登录时自动打开宠物';
const SIZES: [PetSize, string][] = [
  ['small', '小'],
  ['medium', '中'],
  ['large', '大'],
];

export function SettingsPanel({ size, onSizeChange, onBestPosition, onResetPosition, deps = hostDeps }: SettingsPanelProps) {
  const model = useMemo(() => createSettingsPanelModel(deps), [deps]);
  const state = useStore(model.store);
  useEffect(() => void model.open(), [model]);
  const version = state.version || '...';
  const busy = state.updateStatus === 'checking' || state.updateStatus === 'downloading';
  const updateLabel =
    state.updateStatus === 'available' ? '安装更新' : state.updateStatus === 'checking' ? '检查中...' : state.updateStatus === 'downloading' ? '安装中...' : '检查更新';

  return (
    <div className="settings-panel" data-testid="settings-panel">
      <header className="settings-panel__header">
        <span aria-hidden>⚙</span> 设置
      </header>

      <section>
        <h4>行为</h4>
        <Row title="开机自启" description={AUTOSTART_TEXT}>
          <Switch label="开机自启" on={state.autostart} disabled={state.autostartBusy} onChange={(on) => void model.setAutostart(on)} />
        </Row>
        <Row title="通知音效" description="新消息时播放提示音">
          <Switch label="通知音效" on={state.sound} onChange={model.setSound} />
        </Row>
        <Row title="位置锁定" description="防止误操作拖动宠物">
          <Switch label="位置锁定" on={state.positionLock} onChange={model.setPositionLock} />
        </Row>
        <Row title="全屏时隐藏" description="其他程序全屏时 vu 自动躲开，Ctrl+Shift+P 可叫出">
          <Switch label="全屏时隐藏" on={state.fullscreenHide} onChange={model.setFullscreenHide} />
        </Row>
      </section>

      <QuietSection />

      <section>
        <h4>显示</h4>
        <Row title="主题">
          <div className="settings-choices">
            {(['light', 'dark'] as const).map((theme) => (
              <button key={theme} type="button" aria-pressed={state.theme === theme} onClick={() => model.setTheme(theme)}>
                {theme === 'light' ? '浅色' : '深色'}
              </button>
            ))}
          </div>
        </Row>
        <Row title="宠物透明度">
          <div className="settings-slider">
            <input
              type="range"
              min={30}
              max={100}
              value={state.opacity}
              aria-label="宠物透明度"
              onChange={(event) => model.setOpacity(Number(event.target.value))}
            />
            <span>{state.opacity}%</span>
          </div>
        </Row>
        <Row title="宠物尺寸">
          <div className="settings-choices">
            {SIZES.map(([name, label]) => (
              <button key={name} type="button" aria-pressed={size === name} onClick={() => onSizeChange(name)}>
                {label}
              </button>
            ))}
          </div>
        </Row>
      </section>

      <section>
        <h4>高级</h4>
        <label className="settings-field">
          <span className="settings-row__title">API 地址</span>
          <input
            type="text"
            value={state.apiUrl}
            placeholder={DEFAULT_API_BASE_URL}
            aria-invalid={isApiUrlInvalid(state.apiUrl)}
            onChange={(event) => model.setApiUrl(event.target.value)}
          />
          {isApiUrlInvalid(state.apiUrl) && <span className="settings-field__invalid">地址无效，将使用默认地址</span>}
        </label>
        <Row title="数据同步间隔" description="宠物多久从服务器拉取一次任务数据">
          <div className="settings-choices">
            {POLL_CHOICES.map((seconds) => (
              <button key={seconds} type="button" aria-pressed={state.pollInterval === String(seconds)} onClick={() => model.setPollInterval(seconds)}>
                {seconds}s
              </button>
            ))}
          </div>
        </Row>
        <div className="settings-buttons">
          <button type="button" className="settings-button--accent" onClick={onBestPosition}>
            移到最佳位置
          </button>
          <button type="button" onClick={onResetPosition}>
            重置宠物位置
          </button>
        </div>
      </section>

      {state.monitors.length > 1 && (
        <section data-testid="settings-screens">
          <h4>屏幕</h4>
          <Row title="宠物所在屏幕" description="切换后会清空宠物位置并刷新">
            <span />
          </Row>
          <div className="settings-monitors">
            {state.monitors.map((monitor) => (
              <button
                key={monitor.index}
                type="button"
                aria-pressed={state.selectedMonitor === monitor.index}
                disabled={state.switching}
                title={`CSS 视口 ${monitor.width_css}×${monitor.height_css}`}
                onClick={() => void model.chooseMonitor(monitor.index)}
              >
                {monitorLabel(monitor)}
              </button>
            ))}
          </div>
        </section>
      )}

      <section>
        <h4>反馈</h4>
        <div className="settings-feedback">
          <div className="settings-row__title">有问题？想吐槽？</div>
          <p>vu哪儿不顺手、想要新功能、或者就是想夸夸——BOSS 会逐条看。</p>
          <div className="settings-feedback__labels">
            <span>🐛 报 BUG</span>
            <span>💡 建议</span>
            <span>🎉 好评</span>
          </div>
          <button type="button" onClick={() => void openWebConsole([['openFeedback', 'pet']])}>
            💬 打开反馈窗口
          </button>
        </div>
      </section>

      <section>
        <h4>更新</h4>
        <div className="settings-update">
          <div>
            <div>当前版本 v{version}</div>
            {state.updateMessage && <div className="settings-update__message">{state.updateMessage}</div>}
            {state.download && (
              <progress
                className="settings-update__progress"
                max={state.download.total ?? undefined}
                value={state.download.total ? state.download.received : undefined}
              />
            )}
          </div>
          <button
            type="button"
            disabled={busy}
            onClick={() => void (state.updateStatus === 'available' ? model.installUpdate() : model.checkUpdate())}
          >
            {updateLabel}
          </button>
        </div>
      </section>

      <footer className="settings-panel__footer">
        Plumwick Pet · v{version} · Ctrl+Shift+P 快捷键
      </footer>
    </div>
  );
}
