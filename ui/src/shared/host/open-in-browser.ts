// Opens an address in the user's default browser through the host's URL
// opener; when that fails, by asking the web view itself to go there. The
// window's navigation gate never lets the page leave: it hands a web address
// to the default browser, as it does with new windows. A navigation, unlike
// `window.open`, is not dropped by the engine's pop-up blocker once the press
// that started it lies more than a moment back (a sign-in reaches this point
// only after two host calls, which on a busy machine take that long). The
// fallback counts as failed only when it throws: the gate stops the
// navigation whether or not the address was handed on.
import { openUrl } from './opener';

export interface BrowserOpeners {
  openUrl(address: string): Promise<void>;
  viewNavigate(address: string): unknown;
}

const pageOpeners: BrowserOpeners = {
  openUrl,
  viewNavigate: (address) => window.location.assign(address),
};

/** Resolves true when one of the two ways took the address. */
export async function openInBrowser(address: string, openers: BrowserOpeners = pageOpeners): Promise<boolean> {
  try {
    await openers.openUrl(address);
    return true;
  } catch {
    // Ask the web view next.
  }
  try {
    openers.viewNavigate(address);
    return true;
  } catch {
    return false;
  }
}
