// Signing out: the window takes every click again, the token goes, and what
// belonged to the last user (the offline task list, the confirm question, the
// notices, the thought cloud) goes with them, so the next user can neither
// see it nor answer it under their id. Last, the server is asked to stop
// taking the old token, so a copy of it left anywhere is worth nothing; that
// request is best effort and the sign-out never waits for it.
import type { HostOutcome } from '../shared/host/call-host';
import { errorMessage } from '../shared/api/errors';

export interface SignOutDeps {
  setPassthroughActive(active: boolean): Promise<HostOutcome<unknown>>;
  /** The stored token, or null when there is none to revoke. */
  readToken(): Promise<string | null>;
  removeToken(): Promise<void>;
  revokeToken(token: string): Promise<unknown>;
  forgetTaskCache(): void;
  clearUser(): void;
  dismissConfirm(): void;
  clearNotices(): void;
  removeThoughtCloud(): void;
  closeOverlays(): void;
}

export async function signOut(deps: SignOutDeps): Promise<void> {
  await deps.setPassthroughActive(false);
  const token = await deps.readToken().catch(() => null);
  await deps.removeToken().catch((error: unknown) => console.error('sign-out: the token could not be removed:', error));
  deps.forgetTaskCache();
  deps.dismissConfirm();
  deps.clearNotices();
  deps.removeThoughtCloud();
  deps.closeOverlays();
  deps.clearUser();
  if (token === null) return;
  void deps
    .revokeToken(token)
    .catch((error: unknown) => console.warn('sign-out: the server was not told to revoke the token:', errorMessage(error)));
}
