// What the confirm-action bubble says and offers in each state.
import type { ConfirmBubble } from '../confirm-bubble-store';

export const DEFAULT_CONFIRM_LABEL = '✓ 立即开工';
export const DEFAULT_CANCEL_LABEL = '⏰ 稍后再说';
export const DEFAULT_SUCCESS_TEXT = '✅ 已开始！';
export const EXECUTING_TEXT = '处理中…';
export const UNKNOWN_ERROR = '未知错误';
export const FAILED_PREFIX = '❌ 操作失败：';
export const RETRY_LABEL = '🔄 重试';
export const CLOSE_LABEL = '✕ 关闭';

export interface ConfirmViewModel {
  text: string;
  /** Absent when the state offers no buttons. */
  buttons?: { primary: string; secondary: string };
}

export function confirmViewModel(bubble: ConfirmBubble): ConfirmViewModel {
  switch (bubble.state) {
    case 'pending':
      return {
        text: bubble.text,
        buttons: { primary: bubble.confirmLabel ?? DEFAULT_CONFIRM_LABEL, secondary: bubble.cancelLabel ?? DEFAULT_CANCEL_LABEL },
      };
    case 'executing':
      return { text: EXECUTING_TEXT };
    case 'done':
      return { text: bubble.successText ?? DEFAULT_SUCCESS_TEXT };
    case 'failed':
      return { text: FAILED_PREFIX + (bubble.error || UNKNOWN_ERROR), buttons: { primary: RETRY_LABEL, secondary: CLOSE_LABEL } };
  }
}
