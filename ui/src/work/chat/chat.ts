// The page's one chat: its conversations outlive the panel, so a reply
// awaited when the panel is reopened, and the list kept in memory, stay.
import { endpoints } from '../../shared/api/endpoints';
import { sendThoughtCloud } from '../../shared/signals';
import { pageStorage } from '../../shared/storage/local-storage';
import { createChatStorage } from './chat-storage';
import { createChatStore } from './conversation-store';

export const pageChat = createChatStore({
  storage: createChatStorage(pageStorage),
  now: Date.now,
  random: Math.random,
  sendChat: endpoints.sendChat,
  confirmAction: endpoints.confirmAction,
  thoughtCloud: sendThoughtCloud,
});
