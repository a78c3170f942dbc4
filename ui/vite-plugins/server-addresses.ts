import { loadEnv, type Plugin } from 'vite';
import { serverAddresses } from '../src/shared/storage/server-address-policy';

// The project server's web console URL is fixed when the page is built, from
// VITE_CONSOLE_URL (environment or .env files). Without it the build points at
// the reference server on loopback. The default API base URL is the console
// URL followed by /api. A build with a non-HTTPS remote address fails.
export const DEVELOPMENT_CONSOLE_URL = 'http://127.0.0.1:4780';

export function serverAddressConstants(): Plugin {
  return {
    name: 'plumwick-server-addresses',
    config(config, { mode }) {
      const env = loadEnv(mode, config.envDir || config.root || process.cwd(), 'VITE_');
      const addresses = serverAddresses(env.VITE_CONSOLE_URL || DEVELOPMENT_CONSOLE_URL);
      return {
        define: {
          __PLUMWICK_CONSOLE_URL__: JSON.stringify(addresses.consoleUrl),
          __PLUMWICK_API_BASE_URL__: JSON.stringify(addresses.apiBaseUrl),
        },
      };
    },
  };
}
