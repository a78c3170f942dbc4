// The one yes-or-no question the pet may be asking. Asking the question on
// show again leaves it as it is, whatever its state.
import { create } from 'zustand';
import type { ConfirmQuestion } from '../shared/stores/confirm-question';

export type ConfirmBubbleState = 'pending' | 'executing' | 'done' | 'failed';

export interface ConfirmBubble extends ConfirmQuestion {
  state: ConfirmBubbleState;
  /** Present in `failed`. */
  error?: string;
}

export type ConfirmRequest = ConfirmQuestion;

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
