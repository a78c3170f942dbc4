// The chat's records and the pure rules over them: ids, titles, the
// transcript sent with a message, and reading what storage or the server
// handed over without trusting its shape.
import type { PendingAction, TrackedPendingAction } from '../../shared/api/records';

export type MessageRole = 'user' | 'bot';

export interface ChatMessage {
  id: number;
  role: MessageRole;
  content: string;
  /** Bot messages only: the actions the assistant proposed, with their progress. */
  pendingActions?: TrackedPendingAction[];
}

export interface Conversation {
  id: string;
  title: string;
  messages: ChatMessage[];
  updatedAt: number;
}

export const MAX_MESSAGES = 30;
export const TRANSCRIPT_MESSAGES = 10;
const TITLE_LENGTH = 20;
export const UNTITLED = '新对话';
export const UNKNOWN_ERROR = '未知错误';

/** The time in base 36 and four random base-36 characters. */
export function makeConversationId(now: number, random: () => number): string {
  let suffix = '';
  for (let i = 0; i < 4; i++) suffix += Math.floor(random() * 36).toString(36);
  return now.toString(36) + suffix;
}

const segmenter = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter('zh-CN', { granularity: 'grapheme' }) : null;

/** The first 20 characters of a text, as a reader counts them: an emoji is never cut in two. */
export function titleOf(text: string): string {
  const characters = segmenter ? Array.from(segmenter.segment(text), (part) => part.segment) : Array.from(text);
  return characters.slice(0, TITLE_LENGTH).join('');
}

/** What goes to the server: the text alone, or the last prior messages and then the text. */
export function composeTranscript(prior: readonly ChatMessage[], text: string): string {
  if (prior.length === 0) return text;
  const lines = prior
    .slice(-TRANSCRIPT_MESSAGES)
    .map((message) => `${message.role === 'user' ? '用户' : 'vu'}: ${message.content}`);
  return `[对话历史]\n${lines.join('\n')}\n\n[当前消息]\n${text}`;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** A proposed action as the server sent it, or null when it lacks what a card needs. */
export function readProposedAction(value: unknown): PendingAction | null {
  if (!isObject(value)) return null;
  const { id, toolName, args, humanReadable } = value;
  if (typeof toolName !== 'string' || !isObject(args) || typeof humanReadable !== 'string') return null;
  return { ...(typeof id === 'string' ? { id } : {}), toolName, args, humanReadable };
}

const STATES = new Set(['pending', 'executing', 'done', 'failed', 'cancelled']);

function readStoredAction(value: unknown): TrackedPendingAction | null {
  const action = readProposedAction(value);
  if (action === null || !isObject(value) || typeof value.state !== 'string' || !STATES.has(value.state)) return null;
  // A confirmation still running when the program ended has no known outcome:
  // the card offers a retry, and the server judges it.
  if (value.state === 'executing') return { ...action, state: 'failed', error: UNKNOWN_ERROR };
  return {
    ...action,
    state: value.state as TrackedPendingAction['state'],
    ...(typeof value.error === 'string' ? { error: value.error } : {}),
    ...('result' in value ? { result: value.result } : {}),
  };
}

function readStoredMessage(value: unknown): ChatMessage | null {
  if (!isObject(value)) return null;
  const { id, role, content, pendingActions } = value;
  if (typeof id !== 'number' || (role !== 'user' && role !== 'bot') || typeof content !== 'string') return null;
  const message: ChatMessage = { id, role, content };
  if (Array.isArray(pendingActions)) {
    message.pendingActions = pendingActions.map(readStoredAction).filter((action) => action !== null);
  }
  return message;
}

function readStoredConversation(value: unknown): Conversation | null {
  if (!isObject(value)) return null;
  const { id, title, messages, updatedAt } = value;
  if (typeof id !== 'string' || typeof title !== 'string' || !Array.isArray(messages) || typeof updatedAt !== 'number') {
    return null;
  }
  return { id, title, messages: messages.map(readStoredMessage).filter((message) => message !== null), updatedAt };
}

/** The well-formed conversations of a stored text; a text that is not a JSON list gives none. */
export function readStoredConversations(text: string | null): Conversation[] {
  if (text === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return [];
  }
  return Array.isArray(value) ? value.map(readStoredConversation).filter((conversation) => conversation !== null) : [];
}
