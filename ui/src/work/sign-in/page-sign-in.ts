// The sign-in flow wired to the page: the host's window commands, the
// browser opener, the secret store and the user store. The base address is
// read once, when the page loads; a later change of `pet-api-url` reaches
// sign-in only after a reload.
import { authToken } from '../../shared/api/auth-token';
import { pollSignIn } from '../../shared/api/endpoints';
import { callHost } from '../../shared/host/call-host';
import { openInBrowser } from '../../shared/host/open-in-browser';
import { apiBaseUrl } from '../../shared/storage/server-addresses';
import { useUserStore } from '../../shared/stores/user-store';
import { createSignInFlow, type SignInFlow } from './sign-in-flow';
import { makeSignInState } from './sign-in-state';

const SIGN_IN_BASE = apiBaseUrl();

export function createPageSignInFlow(onWaiting: (waiting: boolean) => void): SignInFlow {
  return createSignInFlow({
    base: SIGN_IN_BASE,
    makeState: () => makeSignInState(),
    openInBrowser,
    hideWindow: () => callHost('hide_window'),
    showWindow: () => callHost('show_window'),
    poll: (base, state, signal) => pollSignIn(base, state, signal),
    storeToken: (token) => authToken.set(token),
    setUser: (user) => useUserStore.getState().setUser(user),
    onWaiting,
    timers: {
      setTimeout: (callback, ms) => window.setTimeout(callback, ms),
      clearTimeout: (handle) => window.clearTimeout(handle as number),
      setInterval: (callback, ms) => window.setInterval(callback, ms),
      clearInterval: (handle) => window.clearInterval(handle as number),
    },
  });
}
