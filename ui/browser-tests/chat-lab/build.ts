// Builds the chat lab page: the real chat panel with a scripted server.
import { fileURLToPath } from 'node:url';
import { serverAddressConstants } from '../../vite-plugins/server-addresses';
import { buildLab } from '../build-lab';

export const buildChatLab = (): Promise<string> =>
  buildLab('chat-lab', fileURLToPath(new URL('.', import.meta.url)), [serverAddressConstants()]);
