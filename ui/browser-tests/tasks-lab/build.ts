// Builds the tasks lab page: the my-tasks list and the to-estimate section.
import { fileURLToPath } from 'node:url';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';
import { buildLab } from '../build-lab';

export const buildTasksLab = (): Promise<string> =>
  buildLab('tasks-lab', fileURLToPath(new URL('.', import.meta.url)), [serverAddressConstants()]);
