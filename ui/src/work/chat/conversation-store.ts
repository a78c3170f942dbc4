// The chat's conversations and the panel's state, with every action the
// panel offers. Answers are written into the conversation they were asked in,
// onto its messages as they are when the answer arrives, so that switching,
// starting or deleting conversations and confirming cards while a reply is
// awaited lose nothing.
import { createStore } from 'zustand/vanilla';
import { ApiStatusError } from '../../shared/api/errors';
import type { PendingAction, TrackedPendingAction } from '../../shared/api/records';
import type { ThoughtCloudKind } from '../../shared/signals';
import type { ChatStorage } from './chat-storage';
import {
  composeTranscript,
  makeConversationId,
  MAX_MESSAGES,
  readProposedAction,
  titleOf,
  UNKNOWN_ERROR,
  UNTITLED,
  type ChatMessage,
  type Conversation,
} from './conversation';

export type ChatView = 'chat' | 'history';

export interface ChatState {
  userId: string | null;
  conversations: Conversation[];
  currentId: string | null;
  view: ChatView;
  input: string;
  expanded: boolean;
  waiting: boolean;
}

export interface ChatDependencies {
  storage: ChatStorage;
  now(): number;
  random(): number;
  sendChat(userId: string, message: string, signal: AbortSignal): Promise<unknown>;
  confirmAction(userId: string, action: Pick<PendingAction, 'toolName' | 'args'>): Promise<unknown>;
  thoughtCloud(kind: ThoughtCloudKind): void;
}

const TOO_LONG = '消息太长了，服务器收不下，请删减后再发';
const NO_REPLY = '服务器的回答里没有回复';

const errorText = (error: unknown): string => {
  if (error instanceof ApiStatusError && error.status === 413) return TOO_LONG;
  return error instanceof Error ? error.message : String(error);
};

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

/** The bot message of an answer; an answer without a text `reply` counts as a failed request. */
function replyMessage(answer: unknown, id: number): ChatMessage {
  if (!isObject(answer) || typeof answer.reply !== 'string') throw new Error(NO_REPLY);
  const message: ChatMessage = { id, role: 'bot', content: answer.reply };
  if (Array.isArray(answer.pendingActions)) {
    message.pendingActions = answer.pendingActions
      .map(readProposedAction)
      .filter((action) => action !== null)
      .map((action) => ({ ...action, state: 'pending' as const }));
  }
  return message;
}

/** The outcome of a confirmation as the card shows it. */
function confirmedState(answer: unknown): Pick<TrackedPendingAction, 'state' | 'error' | 'result'> {
  if (isObject(answer) && answer.ok === true) return { state: 'done', result: answer.result };
  const error = isObject(answer) && typeof answer.error === 'string' && answer.error !== '' ? answer.error : UNKNOWN_ERROR;
  return { state: 'failed', error };
}

const isAbort = (error: unknown) => error instanceof Error && error.name === 'AbortError';

export type ChatStore = ReturnType<typeof createChatStore>;

export function createChatStore(deps: ChatDependencies) {
  const store = createStore<ChatState>()(() => ({
    userId: null,
    conversations: [],
    currentId: null,
    view: 'chat',
    input: '',
    expanded: false,
    waiting: false,
  }));
  const { getState, setState } = store;
  let nextMessageId = deps.now();
  let request: { controller: AbortController; conversationId: string } | null = null;
  // Bumped when the signed-in user changes, so no answer lands for another user.
  let session = 0;

  const find = (id: string | null) => getState().conversations.find((conversation) => conversation.id === id);

  /** A new id; two made in the same millisecond may draw the same letters, so a taken one is drawn again. */
  const freshId = () => {
    let id: string;
    do id = makeConversationId(deps.now(), deps.random);
    while (find(id));
    return id;
  };

  const writeList = () => {
    const { userId, conversations, currentId } = getState();
    if (userId !== null) deps.storage.saveList(userId, conversations, currentId);
  };

  function save(id: string, messages: ChatMessage[], title?: string): void {
    const old = find(id);
    const record: Conversation = {
      id,
      title: title ?? old?.title ?? UNTITLED,
      messages: messages.slice(-MAX_MESSAGES),
      updatedAt: deps.now(),
    };
    const list = getState().conversations;
    setState({ conversations: old ? list.map((item) => (item === old ? record : item)) : [...list, record] });
    writeList();
  }

  function setCurrent(id: string | null): void {
    setState({ currentId: id });
    const { userId } = getState();
    if (userId !== null) deps.storage.saveCurrent(userId, id);
  }

  function cancelRequest(): void {
    request?.controller.abort();
    request = null;
  }

  function endWaiting(): void {
    setState({ waiting: false });
    deps.thoughtCloud('idle');
  }

  /** Changes one action of a message in conversation `conversationId` and saves that conversation. */
  function updateAction(
    conversationId: string,
    messageId: number,
    index: number,
    change: (action: TrackedPendingAction) => TrackedPendingAction,
  ): boolean {
    const conversation = find(conversationId);
    const message = conversation?.messages.find((item) => item.id === messageId);
    const action = message?.pendingActions?.[index];
    if (!conversation || !message || !action) return false;
    const actions = message.pendingActions!.map((item, at) => (at === index ? change(item) : item));
    save(
      conversationId,
      conversation.messages.map((item) => (item === message ? { ...message, pendingActions: actions } : item)),
    );
    return true;
  }

  const currentAction = (messageId: number, index: number) =>
    find(getState().currentId)
      ?.messages.find((message) => message.id === messageId)
      ?.pendingActions?.[index];

  let loaded = false;

  /** Shows the conversations of `userId`, or none while nobody is signed in. */
  function load(userId: string | null): void {
    loaded = true;
    session++;
    if (request) {
      cancelRequest();
      if (getState().waiting) endWaiting();
    }
    const stored = userId === null ? { conversations: [], currentId: null } : deps.storage.load(userId);
    setState({ userId, ...stored, view: 'chat', input: '', expanded: false, waiting: false });
  }

  return {
    store,

    /** Loads `userId`'s conversations unless they are the ones shown. */
    showUser(userId: string | null): void {
      if (!loaded || getState().userId !== userId) load(userId);
    },

    load,

    setInput: (input: string) => setState({ input }),
    toggleExpanded: () => setState({ expanded: !getState().expanded }),
    showHistory: () => setState({ view: 'history' }),
    showChat: () => setState({ view: 'chat' }),

    newConversation(): void {
      const id = freshId();
      setState({ conversations: [...getState().conversations, { id, title: '', messages: [], updatedAt: deps.now() }] });
      setCurrent(id);
      writeList();
      setState({ view: 'chat', input: '' });
    },

    select(id: string): void {
      setCurrent(id);
      setState({ view: 'chat' });
    },

    /** Deletes a conversation; an answer it still awaits is cancelled with it. */
    remove(id: string): void {
      if (request?.conversationId === id) {
        cancelRequest();
        endWaiting();
      }
      setState({ conversations: getState().conversations.filter((conversation) => conversation.id !== id) });
      if (getState().currentId === id) setCurrent(null);
      writeList();
    },

    /** The panel is closed: the reply in flight is no longer wanted. */
    cancelRequest(): void {
      if (!request) return;
      cancelRequest();
      endWaiting();
    },

    async send(): Promise<void> {
      const text = getState().input.trim();
      const { userId, waiting } = getState();
      if (text === '' || waiting || userId === null) return;
      setState({ waiting: true });

      let conversationId = getState().currentId;
      const prior = find(conversationId)?.messages ?? [];
      if (conversationId === null) {
        conversationId = freshId();
        setCurrent(conversationId);
      }
      const question: ChatMessage = { id: nextMessageId++, role: 'user', content: text };
      save(conversationId, [...prior, question], prior.length === 0 ? titleOf(text) : undefined);

      setState({ input: '' });
      deps.thoughtCloud('answering');
      cancelRequest();
      const controller = new AbortController();
      const mine = { controller, conversationId };
      request = mine;
      const asked = session;

      let answer: ChatMessage | null;
      try {
        answer = replyMessage(await deps.sendChat(userId, composeTranscript(prior, text), controller.signal), nextMessageId++);
      } catch (error) {
        answer = controller.signal.aborted || isAbort(error) ? null : { id: nextMessageId++, role: 'bot', content: `出错了: ${errorText(error)}` };
      }
      if (request !== mine || session !== asked) return;
      request = null;
      const conversation = find(conversationId);
      if (answer && conversation) save(conversationId, [...conversation.messages, answer]);
      endWaiting();
    },

    /** "✓ 确认执行" or "重试": acts only on a pending or failed card, one request per press. */
    async confirm(messageId: number, index: number): Promise<void> {
      const { userId, currentId } = getState();
      const action = currentAction(messageId, index);
      if (userId === null || currentId === null || !action || (action.state !== 'pending' && action.state !== 'failed')) return;
      updateAction(currentId, messageId, index, ({ error: _dropped, ...rest }) => ({ ...rest, state: 'executing' }));
      const asked = session;
      let outcome: Pick<TrackedPendingAction, 'state' | 'error' | 'result'>;
      try {
        outcome = confirmedState(await deps.confirmAction(userId, { toolName: action.toolName, args: action.args }));
      } catch (error) {
        outcome = { state: 'failed', error: errorText(error) };
      }
      if (session !== asked) return;
      updateAction(currentId, messageId, index, ({ error: _e, result: _r, ...rest }) => ({ ...rest, ...outcome }));
    },

    /** "✕ 取消": nothing is sent. */
    cancelAction(messageId: number, index: number): void {
      const { currentId } = getState();
      if (currentId === null || currentAction(messageId, index)?.state !== 'pending') return;
      updateAction(currentId, messageId, index, (action) => ({ ...action, state: 'cancelled' }));
    },
  };
}
