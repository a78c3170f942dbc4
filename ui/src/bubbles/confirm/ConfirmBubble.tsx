// The yes-or-no question over the pet. Its bottom edge is its anchor, so a
// long question grows upwards and the buttons stay in the area the window
// shell reserves for taking clicks.
import { useConfirmBubbleStore, type ConfirmBubble as Bubble } from '../confirm-bubble-store';
import { pressCancel, pressConfirm } from './confirm-buttons';
import { confirmViewModel } from './confirm-view-model';

export interface ConfirmBubbleProps {
  /** The full pet is on show. */
  onShow: boolean;
}

export function ConfirmBubble({ onShow }: ConfirmBubbleProps) {
  const bubble = useConfirmBubbleStore((state) => state.bubble);
  const model = bubble && confirmViewModel(bubble);
  return (
    <>
      {onShow && bubble && <ConfirmBubbleView bubble={bubble} onPrimary={pressConfirm} onSecondary={pressCancel} />}
      <div className="bubble-announcer visually-hidden" role="status" aria-live="polite">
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
