// One estimate proposal: the task, a days field and "提交". The field keeps
// the text being typed until it loses focus, while the held value follows
// every edit: turning an emptied box into "0.5" under the cursor would make
// a new number impossible to type.
import { useRef, useState } from 'react';
import type { Task } from '../../shared/api/records';
import { ESTIMATE_STEP, FIRST_ESTIMATE_DAYS, heldEstimate, MAX_ESTIMATE_DAYS, MIN_ESTIMATE_DAYS } from './estimate-value';
import type { TaskActions } from './task-actions';

export function EstimateRow({ task, actions }: { task: Task; actions: TaskActions }) {
  const [days, setDays] = useState(FIRST_ESTIMATE_DAYS);
  const [typed, setTyped] = useState(String(FIRST_ESTIMATE_DAYS));
  const [sending, setSending] = useState(false);
  // A second press in the same tick comes before the disabled button is drawn.
  const sendingNow = useRef(false);

  async function submit() {
    if (sendingNow.current) return;
    sendingNow.current = true;
    setSending(true);
    try {
      await actions.proposeEstimate(task, days);
    } finally {
      sendingNow.current = false;
      setSending(false);
    }
  }

  return (
    <div className="estimate-row" data-task-id={task.id}>
      <span className="estimate-row__title" title={task.title}>
        {task.title}
      </span>
      <input
        className="estimate-row__field"
        type="number"
        aria-label={`${task.title} 预估天数`}
        min={MIN_ESTIMATE_DAYS}
        max={MAX_ESTIMATE_DAYS}
        step={ESTIMATE_STEP}
        value={typed}
        disabled={sending}
        onChange={(event) => {
          setTyped(event.target.value);
          setDays(heldEstimate(event.target.value));
        }}
        onBlur={() => setTyped(String(days))}
      />
      <span className="estimate-row__unit">天</span>
      <button
        type="button"
        className="task-btn task-btn--primary"
        title="提交估时给主管审核（确认后才正式生效）"
        disabled={sending}
        onClick={() => void submit()}
      >
        {sending ? '...' : '提交'}
      </button>
    </div>
  );
}
