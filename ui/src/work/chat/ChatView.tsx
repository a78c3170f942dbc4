// The current conversation: its messages with their cards, and the field.
import { useEffect, useRef } from 'react';
import { useStore } from 'zustand';
import { ActionCard } from './ActionCard';
import { ChatInput } from './ChatInput';
import type { ChatStore } from './conversation-store';

const reducedMotion = () =>
  typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

export function ChatView({ chat }: { chat: ChatStore }) {
  const current = useStore(chat.store, (state) => state.conversations.find((c) => c.id === state.currentId));
  const currentId = useStore(chat.store, (state) => state.currentId);
  const waiting = useStore(chat.store, (state) => state.waiting);
  const list = useRef<HTMLDivElement>(null);
  const messages = current?.messages ?? [];

  useEffect(() => {
    list.current?.scrollTo?.({ top: list.current.scrollHeight, behavior: reducedMotion() ? 'instant' : 'smooth' });
  }, [messages.length, waiting]);

  return (
    <div className="chat">
      <div className="chat__toolbar">
        <button type="button" className="chat-icon" title="新建对话" aria-label="新建对话" onClick={chat.newConversation}>
          ＋
        </button>
        <span className="chat__title">{current?.title || '跟我说说吧~'}</span>
        <button type="button" className="chat-icon" title="历史对话" aria-label="历史对话" onClick={chat.showHistory}>
          🕘
        </button>
      </div>
      <div className="chat__messages" ref={list} role="log" aria-live="polite" data-testid="chat-messages">
        {messages.length === 0 && <p className="chat__empty">有什么可以帮你的？</p>}
        {messages.map((message) => (
          <div key={message.id} className={`chat-message chat-message--${message.role}`}>
            <div className="chat-message__text">{message.content}</div>
            {message.pendingActions?.map((action, index) => (
              <ActionCard
                key={index}
                action={action}
                onConfirm={() => void chat.confirm(message.id, index)}
                onCancel={() => chat.cancelAction(message.id, index)}
              />
            ))}
          </div>
        ))}
        {waiting && <div className="chat-message chat-message--bot chat-message--thinking">vu思考中...</div>}
      </div>
      <ChatInput chat={chat} focusKey={currentId} />
    </div>
  );
}
