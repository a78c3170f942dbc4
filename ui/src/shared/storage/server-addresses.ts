// The project server's addresses: fixed at build time, with the API base
// overridable by the user's `pet-api-url`.
import { isAllowedServerAddress } from './server-address-policy';
import { readApiUrl } from './settings';

declare const __PLUMWICK_CONSOLE_URL__: string;
declare const __PLUMWICK_API_BASE_URL__: string;

/** The root address of the project server's web front end. */
export const CONSOLE_URL: string = __PLUMWICK_CONSOLE_URL__;
/** The API base URL used when `pet-api-url` is absent or empty. */
export const DEFAULT_API_BASE_URL: string = __PLUMWICK_API_BASE_URL__;

/**
 * The API base URL for a request made now. A typed address that could carry
 * the bearer token unencrypted (plain http beyond this machine) is never used.
 */
export function apiBaseUrl(): string {
  const typed = readApiUrl();
  return typed && isAllowedServerAddress(typed) ? typed : DEFAULT_API_BASE_URL;
}
