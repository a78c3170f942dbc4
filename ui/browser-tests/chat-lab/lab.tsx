// A page with the real chat panel in a box of the panel's size, signed in as
// a test user, whose server answers are given by the test through
// `window.chatLab`. With #briefing or #checkin it shows that panel instead,
// with a briefing of every kind of item.
import type { ReactElement } from 'react';
import { createRoot } from 'react-dom/client';
import { pageStorage } from '../../src/shared/storage/local-storage';
import { createChatStorage } from '../../src/work/chat/chat-storage';
import { createChatStore } from '../../src/work/chat/conversation-store';
import { ChatPanel } from '../../src/work/chat';
import { BriefingPanel, CheckinPanel } from '../../src/work/briefing';
import { useUserStore } from '../../src/shared/stores/user-store';
import '../../src/shared/theme/theme.css';

const waiting: Array<(answer: unknown) => void> = [];
const sent: string[] = [];
const chat = createChatStore({
  storage: createChatStorage(pageStorage),
  now: Date.now,
  random: Math.random,
  sendChat: (_userId, message) => new Promise((resolve) => (sent.push(message), waiting.push(resolve))),
  confirmAction: () => new Promise(() => {}),
  thoughtCloud: () => {},
});

(window as unknown as { chatLab: unknown }).chatLab = {
  sent,
  answer: (reply: unknown) => waiting.shift()?.(reply),
  state: () => chat.store.getState(),
  setTheme: (theme: string) => (document.documentElement.dataset.theme = theme),
  /** Mean milliseconds per load of the signed-in user's stored list, and per save of the list in memory. */
  storageTimes(rounds: number) {
    const storage = createChatStorage(pageStorage);
    let started = performance.now();
    for (let i = 0; i < rounds; i++) storage.load('u1');
    const load = (performance.now() - started) / rounds;
    const { conversations, currentId } = chat.store.getState();
    started = performance.now();
    for (let i = 0; i < rounds; i++) storage.saveList('u1', conversations, currentId);
    return { load, save: (performance.now() - started) / rounds, storedChars: localStorage.getItem('pet-chat-convos:u1')?.length ?? 0 };
  },
};
performance.mark('lab-render');

const BRIEFING = {
  date: '2026-03-10',
  payload: {
    oneLiner: '今天三个任务到期，登录页联调是重点',
    companyPulse: [{ icon: '📈', text: '本周完成 42 个任务' }],
    teamFocus: [{ text: '客户端组冲刺公会战版本', dueDate: '03-14' }],
    projectMomentum: [],
    mySpotlight: [{ icon: '🔥', text: '登录页联调', dueDate: '03-11' }, { text: '写周报' }],
    funBeat: [{ icon: '🎂', text: '今天是小王的生日 🎉' }],
  },
};
const panels: Record<string, () => ReactElement> = {
  '#briefing': () => <BriefingPanel onClose={() => {}} fetchBriefing={async () => BRIEFING} />,
  '#checkin': () => <CheckinPanel onClose={() => {}} submitCheckin={async () => ({})} />,
};
const Panel = panels[location.hash] ?? (() => <ChatPanel chat={chat} />);

useUserStore.setState({ user: { id: 'u1', name: '小林' } });
document.body.style.margin = '0';
createRoot(document.getElementById('root')!).render(
  <div id="panel" style={{ width: 320, height: 440, display: 'flex', flexDirection: 'column', background: 'var(--bg-panel)' }}>
    <Panel />
  </div>,
);
