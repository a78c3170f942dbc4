// Opens an address in the user's default browser (http and https only).
import { callHost, valueOf } from './call-host';

export async function openUrl(url: string): Promise<void> {
  valueOf(await callHost('opener:open_url', { url }));
}
