// The AI chat panel the shell mounts: the chat or the history view of the
// signed-in user's conversations. Removing the panel cancels the reply in flight.
import { useEffect } from 'react';
import { useStore } from 'zustand';
import { useUserStore } from '../../shared/stores/user-store';
import { pageChat } from './chat';
import { ChatView } from './ChatView';
import type { ChatStore } from './conversation-store';
import { HistoryView } from './HistoryView';
import './chat.css';

export function ChatPanel({ chat = pageChat }: { chat?: ChatStore }) {
  const userId = useUserStore((state) => state.user?.id ?? null);
  useEffect(() => chat.showUser(userId), [chat, userId]);
  useEffect(() => () => chat.cancelRequest(), [chat]);
  const view = useStore(chat.store, (state) => state.view);
  return view === 'history' ? <HistoryView chat={chat} /> : <ChatView chat={chat} />;
}
