// The conversations that have messages, the latest first.
import { useStore } from 'zustand';
import type { ChatStore } from './conversation-store';

export function HistoryView({ chat }: { chat: ChatStore }) {
  const conversations = useStore(chat.store, (state) => state.conversations);
  const currentId = useStore(chat.store, (state) => state.currentId);
  const listed = conversations.filter((c) => c.messages.length > 0).sort((a, b) => b.updatedAt - a.updatedAt);
  return (
    <div className="chat">
      <div className="chat__toolbar">
        <button type="button" className="chat-icon" title="返回" aria-label="返回" onClick={chat.showChat}>
          ←
        </button>
        <span className="chat__title">历史对话</span>
        <button type="button" className="chat-button" onClick={chat.newConversation}>
          + 新建
        </button>
      </div>
      {listed.length === 0 ? (
        <p className="chat__empty">暂无历史对话</p>
      ) : (
        <ul className="chat-history">
          {listed.map((conversation) => (
            <li key={conversation.id} className={`chat-history__entry${conversation.id === currentId ? ' chat-history__entry--current' : ''}`}>
              <button
                type="button"
                className="chat-history__open"
                aria-current={conversation.id === currentId ? 'true' : undefined}
                onClick={() => chat.select(conversation.id)}
              >
                <span className="chat-history__title">{conversation.title}</span>
                <span className="chat-history__meta">
                  {conversation.messages.length} 条 · {new Date(conversation.updatedAt).toLocaleDateString('zh-CN')}
                </span>
              </button>
              <button type="button" className="chat-icon" title="删除" aria-label="删除" onClick={() => chat.remove(conversation.id)}>
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
