// The host sends input events only when typing or clicking starts or stops,
// so their idle time never grows. While no event arrives, the current input
// activity is asked for every 5 s and handled as if an event had brought it.
import type { InputActivity } from '../../shared/host/host-calls';

export const IDLE_POLL_MS = 5000;

export interface IdlePolling {
  /** An event arrived: the next question waits a full period from now. */
  heard(): void;
  stop(): void;
}

export function startIdlePolling(
  ask: () => Promise<InputActivity | null>,
  feed: (activity: InputActivity) => void,
): IdlePolling {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;
  let round = 0;

  // One function for every wait: each input event starts the wait again.
  const poll = async () => {
    const asked = round;
    const answer = await ask();
    // An answer that an event overtook is older than what the event said.
    if (stopped || asked !== round) return;
    if (answer) feed(answer);
    schedule();
  };
  const schedule = () => {
    clearTimeout(timer);
    round++;
    timer = setTimeout(poll, IDLE_POLL_MS);
  };
  schedule();

  return {
    heard: schedule,
    stop() {
      stopped = true;
      clearTimeout(timer);
    },
  };
}
