// The yes-or-no question over the pet. Its bottom edge is its anchor, so a
// long question grows upwards and the buttons stay in the area the window
// shell reserves for taking clicks.
import { useEffect, useState } from 'react';
import { postApi } from '../../shared/api/client';
import { sendRefreshTasks } from '../../shared/signals';
import { useConfirmBubbleStore, type ConfirmBubble as Bubble } from '../confirm-bubble-store';
import { useUserStore } from '../../shared/stores/user-store';
import { createConfirmAction, type ConfirmAction, type ConfirmActionDependencies } from './confirm-action';
import { confirmViewModel } from './confirm-view-model';

export interface ConfirmBubbleProps {
  /** The full pet is on show. The buttons keep working behind it either way. */
  onShow: boolean;
  /** For tests: the server call; the program's client otherwise. */
  post?: ConfirmActionDependencies['post'];
}

const signedInUserId = () => useUserStore.getState().user?.id ?? null;

export function ConfirmBubble({ onShow, post = postApi }: ConfirmBubbleProps) {
  const bubble = useConfirmBubbleStore((state) => state.bubble);
  const [action, setAction] = useState<ConfirmAction | null>(null);
  useEffect(() => {
    const created = createConfirmAction({ store: useConfirmBubbleStore, userId: signedInUserId, post, refreshTasks: sendRefreshTasks });
    setAction(created);
    return () => created.stop();
  }, [post]);

  const model = bubble && confirmViewModel(bubble);
  return (
    <>
      {onShow && bubble && action && <ConfirmBubbleView bubble={bubble} onPrimary={action.confirm} onSecondary={action.cancel} />}
      <div className="bubble-announcer" role="status" aria-live="polite">
        {onShow && bubble && <span key={`${bubble.id}:${bubble.state}`}>{model!.text}</span>}
      </div>
    </>
  );
}

export interface ConfirmBubbleViewProps {
  bubble: Bubble;
  onPrimary(): void;
  onSecondary(): void;
}

export function ConfirmBubbleView({ bubble, onPrimary, onSecondary }: ConfirmBubbleViewProps) {
  const { text, buttons } = confirmViewModel(bubble);
  return (
    <div className={`confirm-bubble confirm-bubble--${bubble.state}`} data-confirm={bubble.id}>
      <p className="confirm-bubble__text" aria-hidden="true">
        {text}
      </p>
      {buttons && (
        <div className="confirm-bubble__buttons">
          <button type="button" className="confirm-bubble__primary" onClick={onPrimary}>
            {buttons.primary}
          </button>
          <button type="button" className="confirm-bubble__secondary" onClick={onSecondary}>
            {buttons.secondary}
          </button>
        </div>
      )}
    </div>
  );
}
