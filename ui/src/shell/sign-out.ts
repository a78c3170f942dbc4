// Signing out: the window takes every click again, the token goes, and what
// belonged to the last user (the offline task list, the confirm question, the
// notices, the thought cloud) goes with them, so the next user can neither
// see it nor answer it under their id.
import type { HostOutcome } from '../shared/host/call-host';

export interface SignOutDeps {
  setPassthroughActive(active: boolean): Promise<HostOutcome<unknown>>;
  removeToken(): Promise<void>;
  forgetTaskCache(): void;
  clearUser(): void;
  dismissConfirm(): void;
  clearNotices(): void;
  removeThoughtCloud(): void;
  closeOverlays(): void;
}

export async function signOut(deps: SignOutDeps): Promise<void> {
  await deps.setPassthroughActive(false);
  await deps.removeToken().catch((error: unknown) => console.error('sign-out: the token could not be removed:', error));
  deps.forgetTaskCache();
  deps.dismissConfirm();
  deps.clearNotices();
  deps.removeThoughtCloud();
  deps.closeOverlays();
  deps.clearUser();
}
