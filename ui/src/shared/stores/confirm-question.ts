// A yes-or-no question for the confirm-action bubble, as its askers make it.
import type { PendingAction } from '../api/records';

export interface ConfirmQuestion {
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
}
