// The message field: Enter sends, Shift+Enter breaks the line, and the Enter
// that ends an input-method composition only ends it. The field grows with
// its text up to its mode's height and shrinks back after a send.
import { useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { useStore } from 'zustand';
import type { ChatStore } from './conversation-store';

export const COMPACT = { rows: 2, maxHeight: 80 };
export const EXPANDED = { rows: 5, maxHeight: 220 };
// WebKit reports the key code 229 for the keys an input method takes.
const IME_KEY_CODE = 229;

export function ChatInput({ chat, focusKey }: { chat: ChatStore; focusKey: unknown }) {
  const input = useStore(chat.store, (state) => state.input);
  const expanded = useStore(chat.store, (state) => state.expanded);
  const waiting = useStore(chat.store, (state) => state.waiting);
  const field = useRef<HTMLTextAreaElement>(null);
  const mode = expanded ? EXPANDED : COMPACT;

  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.style.height = '';
    if (input !== '') element.style.height = `${Math.min(element.scrollHeight, mode.maxHeight)}px`;
  }, [input, mode.maxHeight]);

  useLayoutEffect(() => {
    if (!waiting) field.current?.focus();
  }, [waiting, focusKey]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    if (event.nativeEvent.isComposing || event.keyCode === IME_KEY_CODE) return;
    event.preventDefault();
    void chat.send();
  };

  return (
    <div className="chat-input">
      <textarea
        ref={field}
        className="chat-input__field"
        rows={mode.rows}
        style={{ maxHeight: mode.maxHeight }}
        placeholder="问我任何关于任务的问题..."
        aria-label="消息"
        value={input}
        disabled={waiting}
        onChange={(event) => chat.setInput(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="chat-input__buttons">
        <button type="button" className="chat-icon" title={expanded ? '收起' : '展开'} aria-label={expanded ? '收起' : '展开'} onClick={chat.toggleExpanded}>
          {expanded ? '⤡' : '⤢'}
        </button>
        <button
          type="button"
          className="chat-icon chat-icon--send"
          title="发送"
          aria-label="发送"
          disabled={waiting || input.trim() === ''}
          onClick={() => void chat.send()}
        >
          ➤
        </button>
      </div>
    </div>
  );
}
