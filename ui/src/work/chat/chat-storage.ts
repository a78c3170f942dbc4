// Where a user's conversations are kept: a JSON list under
// `pet-chat-convos:<userId>` and the current id under
// `pet-chat-current:<userId>`. At most 20 conversations are written, chosen
// so that none the user still works in is pushed out by a newer, emptier one.
import {
  chatConversationsKey,
  chatCurrentKey,
  LEGACY_CHAT_CONVERSATIONS_KEY,
  LEGACY_CHAT_CURRENT_KEY,
} from '../../shared/storage/settings';
import type { KeyValueStorage } from '../../shared/storage/local-storage';
import { readStoredConversations, type Conversation } from './conversation';

export const MAX_STORED_CONVERSATIONS = 20;

/**
 * The conversations to write, in list order: empty ones are left out (history
 * never lists them) except the current one, and of the rest the most recently
 * updated are kept, the current one always among them.
 */
export function conversationsToStore(list: readonly Conversation[], currentId: string | null): Conversation[] {
  const candidates = list.filter((conversation) => conversation.messages.length > 0 || conversation.id === currentId);
  if (candidates.length <= MAX_STORED_CONVERSATIONS) return candidates;
  const byRecency = [...candidates].sort(
    (a, b) => Number(b.id === currentId) - Number(a.id === currentId) || b.updatedAt - a.updatedAt,
  );
  const kept = new Set(byRecency.slice(0, MAX_STORED_CONVERSATIONS));
  return candidates.filter((conversation) => kept.has(conversation));
}

export interface ChatStorage {
  /** Moves the older layout to the user's keys, then reads the user's list and current id. */
  load(userId: string): { conversations: Conversation[]; currentId: string | null };
  saveList(userId: string, list: readonly Conversation[], currentId: string | null): void;
  saveCurrent(userId: string, currentId: string | null): void;
}

export function createChatStorage(storage: KeyValueStorage, log: (message: string, error: unknown) => void = console.warn): ChatStorage {
  let failureLogged = false;
  // A refused write (a full quota) leaves the stored text as it was; the
  // panel goes on in memory and the failure is told once, not on every save.
  const attempt = (write: () => void) => {
    try {
      write();
    } catch (error) {
      if (failureLogged) return;
      failureLogged = true;
      log('chat history not saved:', error);
    }
  };

  function migrate(userId: string): void {
    const legacyList = storage.getItem(LEGACY_CHAT_CONVERSATIONS_KEY);
    if (legacyList !== null && storage.getItem(chatConversationsKey(userId)) === null) {
      attempt(() => {
        storage.setItem(chatConversationsKey(userId), legacyList);
        const legacyCurrent = storage.getItem(LEGACY_CHAT_CURRENT_KEY);
        if (legacyCurrent !== null) storage.setItem(chatCurrentKey(userId), legacyCurrent);
      });
    }
    storage.removeItem(LEGACY_CHAT_CONVERSATIONS_KEY);
    storage.removeItem(LEGACY_CHAT_CURRENT_KEY);
  }

  return {
    load(userId) {
      migrate(userId);
      return {
        conversations: readStoredConversations(storage.getItem(chatConversationsKey(userId))),
        currentId: storage.getItem(chatCurrentKey(userId)),
      };
    },
    saveList(userId, list, currentId) {
      const text = JSON.stringify(conversationsToStore(list, currentId));
      attempt(() => storage.setItem(chatConversationsKey(userId), text));
    },
    saveCurrent(userId, currentId) {
      attempt(() => {
        if (currentId === null) storage.removeItem(chatCurrentKey(userId));
        else storage.setItem(chatCurrentKey(userId), currentId);
      });
    },
  };
}
