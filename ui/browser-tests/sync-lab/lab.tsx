// A page with the real sign-in screen and task synchronisation against a real
// server, without the window shell: the screen while nobody is signed in, and
// the stores open to the test.
import { createRoot } from 'react-dom/client';
import { useConfirmBubbleStore } from '../../src/bubbles/confirm-bubble-store';
import { endpoints } from '../../src/shared/api/endpoints';
import { applySavedTheme } from '../../src/shared/theme/apply-theme';
import { useNoticeQueue } from '../../src/shared/stores/notice-queue';
import { usePetStateStore } from '../../src/shared/stores/pet-state-store';
import { useTaskStore } from '../../src/shared/stores/task-store';
import { useUserStore } from '../../src/shared/stores/user-store';
import { sendRefreshTasks } from '../../src/shared/signals';
import { startTaskSync } from '../../src/shared/sync/start-task-sync';
import { SignInScreen } from '../../src/work/sign-in';
import '../../src/shared/theme/theme.css';

const notices: string[] = [];
const anims: string[] = [];
useNoticeQueue.subscribe((state, previous) => {
  for (const notice of [state.current, ...state.queue]) {
    if (notice && notice !== previous.current && !previous.queue.includes(notice)) notices.push(`${notice.type} ${notice.text}`);
  }
});
usePetStateStore.subscribe((state, previous) => {
  if (state.anim !== previous.anim) anims.push(state.anim);
});

const syncLab = {
  notices,
  anims,
  user: () => useUserStore.getState().user,
  tasks: () => useTaskStore.getState().tasks.map(({ id, title, status }) => ({ id, title, status })),
  question: () => useConfirmBubbleStore.getState().bubble,
  /** Confirms the question on show as the confirm bubble does. */
  confirm: async () => {
    const bubble = useConfirmBubbleStore.getState().bubble;
    const user = useUserStore.getState().user;
    if (!bubble || !user) throw new Error('nothing to confirm');
    const answer = await endpoints.confirmAction(user.id, bubble.pendingAction);
    if (answer.ok) sendRefreshTasks();
    return answer;
  },
};
(window as unknown as { syncLab: typeof syncLab }).syncLab = syncLab;

function Lab() {
  const user = useUserStore((state) => state.user);
  return user ? <p data-testid="signed-in">{user.name}</p> : <SignInScreen />;
}

applySavedTheme();
startTaskSync(useConfirmBubbleStore);
createRoot(document.getElementById('root')!).render(<Lab />);
