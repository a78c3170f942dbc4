// Keeps the live event stream of one user connected. On an error the
// connection is closed and connected again after 1, 2, 4, 8, 16 and then 30 s;
// the eleventh failure in a row gives up until `restartIfGivenUp` (the next
// successful poll) or `reconnectNow` (after the machine wakes). Every
// reconnection is a fresh stream without `Last-Event-ID`, so the server does
// not replay what was missed: the poller catches up instead.
//
// At any moment there is one connection, or one pending reconnection, or
// neither: never both.
import type { LiveEventConnection, LiveEventHandlers } from '../api/live-events';
import type { LiveEvent } from '../api/records';
import type { Timers } from './timers';

export const MAX_RECONNECTS = 10;
const FIRST_DELAY_MS = 1000;
const LONGEST_DELAY_MS = 30000;

export const reconnectDelay = (failures: number): number => Math.min(FIRST_DELAY_MS * 2 ** failures, LONGEST_DELAY_MS);

export interface LiveStreamDeps {
  userId: string;
  connect(userId: string, handlers: LiveEventHandlers): LiveEventConnection;
  onEvent(event: LiveEvent): void;
  timers: Timers;
}

export interface LiveStream {
  /** Connects again with the counter at 0, if the stream had given up. */
  restartIfGivenUp(): void;
  /** Drops what there is and connects at once with the counter at 0. */
  reconnectNow(): void;
  stop(): void;
}

type Phase =
  | { kind: 'connected'; connection: LiveEventConnection }
  | { kind: 'waiting'; timer: unknown }
  | { kind: 'given-up' }
  | { kind: 'stopped' };

export function startLiveStream(deps: LiveStreamDeps): LiveStream {
  let phase: Phase = { kind: 'given-up' };
  let failures = 0;

  const leave = () => {
    if (phase.kind === 'connected') phase.connection.close();
    if (phase.kind === 'waiting') deps.timers.clearTimeout(phase.timer);
  };

  const connect = () => {
    const mine: { connection?: LiveEventConnection } = {};
    const isCurrent = () => phase.kind === 'connected' && phase.connection === mine.connection;
    mine.connection = deps.connect(deps.userId, {
      onOpen: () => {
        if (isCurrent()) failures = 0;
      },
      onEvent: (event) => {
        if (isCurrent()) deps.onEvent(event);
      },
      onError: () => {
        if (isCurrent()) failed();
      },
    });
    phase = { kind: 'connected', connection: mine.connection };
  };

  const failed = () => {
    leave();
    if (failures >= MAX_RECONNECTS) {
      console.warn(`EventSource: gave up after ${MAX_RECONNECTS} retries`);
      phase = { kind: 'given-up' };
      return;
    }
    const delay = reconnectDelay(failures);
    failures++;
    console.warn(`EventSource: reconnecting in ${delay}ms (attempt ${failures}/${MAX_RECONNECTS})`);
    phase = { kind: 'waiting', timer: deps.timers.setTimeout(connect, delay) };
  };

  const restart = () => {
    leave();
    failures = 0;
    connect();
  };

  restart();

  return {
    restartIfGivenUp: () => {
      if (phase.kind === 'given-up') restart();
    },
    reconnectNow: () => {
      if (phase.kind !== 'stopped') restart();
    },
    stop: () => {
      leave();
      failures = 0;
      phase = { kind: 'stopped' };
    },
  };
}
