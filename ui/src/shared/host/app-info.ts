// The program's version and identifier, as the host knows them.
import { callHost, valueOf } from './call-host';

export const app = {
  getVersion: async () => valueOf(await callHost('app:version')),
  getIdentifier: async () => valueOf(await callHost('app:identifier')),
};
