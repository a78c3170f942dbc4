// The one yes-or-no question the pet may be asking. Asking the question on
// show again leaves it as it is, whatever its state.
import { create } from 'zustand';
import type { PendingAction } from '../shared/api/records';

export type ConfirmBubbleState = 'pending' | 'executing' | 'done' | 'failed';

export interface ConfirmBubble {
  /** The caller's identity of the question, e.g. `assign-` + task id. */
  id: string;
  text: string;
  /** Sent to the project server unchanged when the user confirms. */
  pendingAction: PendingAction;
  successText?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  /** Absent counts as true. */
  refreshTasksOnDone?: boolean;
  state: ConfirmBubbleState;
  /** Present in `failed`. */
  error?: string;
}

export type ConfirmRequest = Omit<ConfirmBubble, 'state' | 'error'>;

export interface ConfirmBubbleStoreState {
  bubble: ConfirmBubble | null;
  show(request: ConfirmRequest): void;
  patch(fields: Partial<ConfirmBubble>): void;
  dismiss(): void;
}

export const createConfirmBubbleStore = () =>
  create<ConfirmBubbleStoreState>()((set, get) => ({
    bubble: null,
    show: (request) => {
      if (get().bubble?.id === request.id) return;
      set({ bubble: { ...request, state: 'pending' } });
    },
    patch: (fields) => {
      const { bubble } = get();
      if (bubble !== null) set({ bubble: { ...bubble, ...fields } });
    },
    dismiss: () => set({ bubble: null }),
  }));

export const useConfirmBubbleStore = createConfirmBubbleStore();
