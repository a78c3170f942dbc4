// Opens an address in the user's default browser through the host's URL
// opener; when that fails, as a new top-level window of the web view, which
// the host hands to the default browser too. The fallback counts as failed
// only when it throws: the host intercepts the new window, so the web view
// answers null even when the address was opened.
import { openUrl } from './opener';

export interface BrowserOpeners {
  openUrl(address: string): Promise<void>;
  openWindow(address: string): unknown;
}

const pageOpeners: BrowserOpeners = {
  openUrl,
  openWindow: (address) => window.open(address, '_blank'),
};

/** Resolves true when one of the two ways took the address. */
export async function openInBrowser(address: string, openers: BrowserOpeners = pageOpeners): Promise<boolean> {
  try {
    await openers.openUrl(address);
    return true;
  } catch {
    // Try the web view's own window next.
  }
  try {
    openers.openWindow(address);
    return true;
  } catch {
    return false;
  }
}
