// The signed-in user, saved under `pet-user` and restored before the first view.
import { create } from 'zustand';
import { persist } from 'zustand/middleware';
import type { User } from '../api/records';
import { isObject, savedRecordStorage, SAVED_VERSION } from '../storage/saved-record';
import { USER_KEY } from '../storage/settings';

export interface UserState {
  user: User | null;
  setUser(user: User | null): void;
  clear(): void;
}

type SavedUser = Pick<UserState, 'user'>;

/** A saved user is taken only when it has an id and a name to show. */
function restoredUser(value: unknown): User | null {
  if (!isObject(value) || typeof value.id !== 'string' || typeof value.name !== 'string') return null;
  return value as unknown as User;
}

export const createUserStore = () =>
  create<UserState>()(
    persist(
      (set) => ({
        user: null,
        setUser: (user) => set({ user }),
        clear: () => set({ user: null }),
      }),
      {
        name: USER_KEY,
        version: SAVED_VERSION,
        storage: savedRecordStorage<SavedUser>(),
        partialize: (state): SavedUser => ({ user: state.user }),
        merge: (saved, current) => {
          const fields = (saved ?? {}) as Record<string, unknown>;
          return 'user' in fields ? { ...current, user: restoredUser(fields.user) } : current;
        },
      },
    ),
  );

export const useUserStore = createUserStore();
