// Opens an address in the user's default browser (http and https only).
import { call } from './transport';

export function openUrl(url: string): Promise<void> {
  return call('builtin', 'opener:open_url', { url }).then(() => undefined);
}
