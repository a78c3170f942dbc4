// The page's top-level view: the sign-in screen, the mini bar or the full pet.
import { useEffect } from 'react';
import { clearPosition } from '../shared/storage/settings';
import { usePetStateStore } from '../shared/stores/pet-state-store';
import { useUserStore } from '../shared/stores/user-store';
import { BriefingPanel, CheckinPanel } from '../work/briefing';
import { ChatPanel } from '../work/chat';
import { HistoryPanel } from '../work/history';
import { SettingsPanel } from '../work/settings-panel/SettingsPanel';
import { SignInScreen } from '../work/sign-in';
import { BubbleLayer } from '../bubbles';
import { changeSize, moveToBestPosition, panelActions } from './app-actions';
import { FullPet } from './FullPet';
import { MiniBar } from './MiniBar';
import { PanelPlaceholder } from './PanelFrame';
import { QuietAnnouncer } from './QuietAnnouncer';
import { installPageRules } from './page-rules';
import { useShellStore } from './shell-store';
import { startShell } from './start-shell';
import { TaskPanelFrame } from './TaskPanelFrame';
import './shell.css';

// The speech bubble, the confirm bubble and the thought cloud, centred over the pet on the bubble line.
const BUBBLES = <BubbleLayer fullPetShown style={{ left: '50%', bottom: 0 }} />;

function resetPosition(): void {
  clearPosition();
  window.location.reload();
}

function PanelContent({ name }: { name: string }) {
  const size = useShellStore((state) => state.size);
  if (name === 'tasks') return <TaskPanelFrame />;
  // A panel's own close or skip button only closes it, as its bar does.
  if (name === 'chat') return <ChatPanel />;
  if (name === 'briefing') return <BriefingPanel onClose={panelActions.close} />;
  if (name === 'checkin') return <CheckinPanel onClose={panelActions.close} />;
  if (name === 'history') return <HistoryPanel />;
  if (name === 'settings') {
    return (
      <SettingsPanel
        size={size}
        onSizeChange={changeSize}
        onBestPosition={moveToBestPosition}
        onResetPosition={resetPosition}
      />
    );
  }
  return <PanelPlaceholder name={name} />;
}

export function Shell() {
  const signedIn = useUserStore((state) => state.user !== null);
  const mode = usePetStateStore((state) => state.mode);
  const heldBack = useShellStore((state) => state.heldBack);
  useEffect(() => startShell(), []);
  useEffect(() => installPageRules(), []);

  // Stepped aside for another program's full screen: nothing is drawn, and
  // the renderer goes with the pet view.
  if (heldBack) return null;
  if (!signedIn) return <SignInScreen />;
  return (
    <>
      {mode === 'mini' ? <MiniBar /> : <FullPet bubbles={BUBBLES} panelContent={(name) => <PanelContent name={name} />} />}
      <QuietAnnouncer />
    </>
  );
}
