// Builds the history lab page: the notice history panel fed from the test.
import { fileURLToPath } from 'node:url';
import { buildLab } from '../build-lab';

export const buildHistoryLab = (): Promise<string> => buildLab('history-lab', fileURLToPath(new URL('.', import.meta.url)));
