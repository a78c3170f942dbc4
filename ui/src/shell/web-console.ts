// Opens the project server's web console in the default browser. The signed
// hand-off replaces this plain address when it lands.
import { openUrl } from '../shared/host/opener';
import { CONSOLE_URL } from '../shared/storage/server-addresses';

export function webConsoleAddress(query: Record<string, string> = {}): string {
  const url = new URL(CONSOLE_URL);
  for (const [key, value] of Object.entries(query)) url.searchParams.set(key, value);
  return url.toString();
}

export function openWebConsole(query: Record<string, string> = {}): void {
  openUrl(webConsoleAddress(query)).catch((error: unknown) => console.error('opening the web console failed:', error));
}
