// Which project-server addresses a build may carry: HTTPS anywhere, plain
// HTTP only on this machine (for development against a local server).
// The loopback names are the two the page's content policy lets it connect
// to over http; its source grammar cannot name [::1] or 127.0.0.0/8.

const LOOPBACK_HOSTS = /^(localhost|127\.0\.0\.1)$/i;

export function isAllowedServerAddress(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (url.protocol === 'https:') return url.hostname !== '';
  return url.protocol === 'http:' && LOOPBACK_HOSTS.test(url.hostname);
}

export interface ServerAddresses {
  consoleUrl: string;
  apiBaseUrl: string;
}

/** The web console URL and the API base below it; throws when either may not be built in. */
export function serverAddresses(consoleUrl: string): ServerAddresses {
  const root = consoleUrl.trim().replace(/\/+$/, '');
  if (!isAllowedServerAddress(root)) {
    throw new Error(`the web console URL must be an https:// address or a loopback address, not "${consoleUrl}"`);
  }
  return { consoleUrl: root, apiBaseUrl: `${root}/api` };
}
