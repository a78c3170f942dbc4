// The shell's actions bound to the page's own stores and host, for the views.
import { callHost } from '../shared/host/call-host';
import { authToken } from '../shared/api/auth-token';
import { endpoints } from '../shared/api/endpoints';
import { sendThoughtCloud } from '../shared/signals';
import { pageTaskCache } from '../shared/sync/task-cache';
import { useConfirmBubbleStore } from '../bubbles/confirm-bubble-store';
import { useNoticeQueue } from '../shared/stores/notice-queue';
import { usePetStateStore, type PetMode } from '../shared/stores/pet-state-store';
import { useUserStore } from '../shared/stores/user-store';
import { writePosition, writeSize, type PetSize } from '../shared/storage/settings';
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

export const hidePet = () => void callHost('hide_window');

export const signOutNow = () =>
  signOut({
    setPassthroughActive: (active) => callHost('set_passthrough_active', { active }),
    readToken: () => authToken.get(),
    removeToken: () => authToken.remove(),
    revokeToken: endpoints.revokeToken,
    forgetTaskCache: () => {
      const userId = useUserStore.getState().user?.id;
      if (userId !== undefined) pageTaskCache.forget(userId);
    },
    dismissConfirm: () => useConfirmBubbleStore.getState().dismiss(),
    clearNotices: () => useNoticeQueue.getState().clear(),
    removeThoughtCloud: () => sendThoughtCloud('idle'),
    closeOverlays: () => useShellStore.setState({ openPanel: null, menu: null }),
    clearUser: () => useUserStore.getState().clear(),
  });
