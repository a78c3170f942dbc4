// One action the assistant proposed, with what the user can do in its state.
import type { TrackedPendingAction } from '../../shared/api/records';

export interface ActionCardProps {
  action: TrackedPendingAction;
  onConfirm(): void;
  onCancel(): void;
}

export function ActionCard({ action, onConfirm, onCancel }: ActionCardProps) {
  return (
    <div className={`action-card action-card--${action.state}`} data-state={action.state}>
      <div className="action-card__text">{action.humanReadable}</div>
      <div className="action-card__foot">
        {action.state === 'pending' && (
          <>
            <button type="button" className="chat-button chat-button--primary" onClick={onConfirm}>
              ✓ 确认执行
            </button>
            <button type="button" className="chat-button" onClick={onCancel}>
              ✕ 取消
            </button>
          </>
        )}
        {action.state === 'executing' && <span>执行中…</span>}
        {action.state === 'done' && <span>✅ 已执行</span>}
        {action.state === 'cancelled' && <span>🚫 已取消</span>}
        {action.state === 'failed' && (
          <>
            <span className="action-card__error">❌ 执行失败{action.error ? `: ${action.error}` : ''}</span>
            <button type="button" className="chat-button" onClick={onConfirm}>
              重试
            </button>
          </>
        )}
      </div>
    </div>
  );
}
