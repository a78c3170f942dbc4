// The desktop's per-user secret store, holding credentials by name. Each call
// fails with the host's error text when the store cannot be reached.
import { callHost, valueOf } from './call-host';

export const secretStore = {
  get: async (name: string) => valueOf(await callHost('secret:get', { name })),
  set: async (name: string, value: string) => valueOf(await callHost('secret:set', { name, value })),
  remove: async (name: string) => valueOf(await callHost('secret:remove', { name })),
};
