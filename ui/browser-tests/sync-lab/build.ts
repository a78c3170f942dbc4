// Builds the sync lab page: the real sign-in screen and synchronisation.
import { fileURLToPath } from 'node:url';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';
import { buildLab } from '../build-lab';

export const buildSyncLab = (): Promise<string> =>
  buildLab('sync-lab', fileURLToPath(new URL('.', import.meta.url)), [serverAddressConstants()]);
