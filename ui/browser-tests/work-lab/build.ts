// Builds the work lab page: the manager overview and the seven-day chart in a
// task-panel-sized box, fed from the test.
import { fileURLToPath } from 'node:url';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';
import { buildLab } from '../build-lab';

export const buildWorkLab = (): Promise<string> =>
  buildLab('work-lab', fileURLToPath(new URL('.', import.meta.url)), [serverAddressConstants()]);
