// The confirm-action bubble's buttons for the whole page. They outlive the
// bubble's view, which the window shell takes away in mini mode, so that an
// answer arriving meanwhile still knows which showing it belongs to.
import { postApi } from '../../shared/api/client';
import { sendRefreshTasks } from '../../shared/signals';
import { useUserStore } from '../../shared/stores/user-store';
import { useConfirmBubbleStore } from '../confirm-bubble-store';
import { createConfirmAction, type ConfirmAction, type ConfirmActionDependencies } from './confirm-action';

let buttons: ConfirmAction | null = null;

const pageDependencies: ConfirmActionDependencies = {
  store: useConfirmBubbleStore,
  userId: () => useUserStore.getState().user?.id ?? null,
  post: postApi,
  refreshTasks: sendRefreshTasks,
};

/** Starts the buttons' service; returns the function that stops it. */
export function startConfirmButtons(dependencies: ConfirmActionDependencies = pageDependencies): () => void {
  buttons?.stop();
  const started = createConfirmAction(dependencies);
  buttons = started;
  return () => {
    started.stop();
    if (buttons === started) buttons = null;
  };
}

export const pressConfirm = (): void => buttons?.confirm();

/** Closing needs no server: it works before the service started too. */
export const pressCancel = (): void => (buttons ? buttons.cancel() : useConfirmBubbleStore.getState().dismiss());
