// The shell's actions bound to the page's own stores and host, for the views.
import { invokeHost } from '../bridge/invoke-host';
import { authToken } from '../auth-token/auth-token';
import { sendThoughtCloud } from '../settings/signals';
import { useConfirmBubbleStore } from '../stores/confirm-bubble-store';
import { useNoticeQueue } from '../stores/notice-queue';
import { usePetStateStore, type PetMode } from '../stores/pet-state-store';
import { useUserStore } from '../stores/user-store';
import { writePosition, writeSize, type PetSize } from '../settings/settings';
import { PET_SIZES } from './geometry';
import { createPanelActions } from './panel-actions';
import { bestPosition } from './placement';
import { useShellStore } from './shell-store';
import { signOut } from './sign-out';

export const panelActions = createPanelActions({
  shell: useShellStore,
  requestAnim: (anim) => usePetStateStore.getState().setAnim(anim),
  thoughtCloud: sendThoughtCloud,
});

export const setMode = (mode: PetMode) => usePetStateStore.getState().setMode(mode);

export const closeMenu = () => useShellStore.setState({ menu: null });

export function changeSize(size: PetSize): void {
  writeSize(size);
  useShellStore.setState({ size });
}

export function moveToBestPosition(): void {
  const position = bestPosition(
    { width: window.innerWidth, height: window.innerHeight },
    PET_SIZES[useShellStore.getState().size].canvas,
  );
  useShellStore.setState({ position });
  writePosition(position);
}

export const hidePet = () => void invokeHost('hide_window');

export const signOutNow = () =>
  signOut({
    setPassthroughActive: (active) => invokeHost('set_passthrough_active', { active }),
    removeToken: () => authToken.remove(),
    dismissConfirm: () => useConfirmBubbleStore.getState().dismiss(),
    clearNotices: () => useNoticeQueue.getState().clear(),
    removeThoughtCloud: () => sendThoughtCloud('idle'),
    closeOverlays: () => useShellStore.setState({ openPanel: null, menu: null }),
    clearUser: () => useUserStore.getState().clear(),
  });
