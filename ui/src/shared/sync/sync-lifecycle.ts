// Runs task synchronisation while a user is signed in: the poller, the
// heartbeat and the live stream. Nothing runs without a user and a stored
// token. Poller and heartbeat restart when the user's id changes, the stream
// whenever the user record is replaced; all stop on sign-out. A change of
// user also empties the task store and takes back an assignment question, so
// the next user never sees or is compared with the last one's tasks.
//
// A secret store that does not answer is waited for: the token is read again
// every few seconds, with one warning notice. A timer that fires over a minute
// late means the machine slept: the poller catches up at once and the stream
// reconnects from a fresh count.
import type { TokenReading } from '../api/auth-token';
import type { User } from '../api/records';
import type { NoticeType } from '../stores/notice-queue';
import type { LiveStream } from './live-stream';
import type { TaskPoller } from './task-poller';
import type { Timers } from './timers';

export const TOKEN_RETRY_MS = 5000;
export const WAKE_CHECK_MS = 15000;
export const WAKE_LATENESS_MS = 60000;
export const TOKEN_UNAVAILABLE_TEXT = '暂时读不到登录凭据，稍后自动重试同步';

export interface UserSource {
  getState(): { user: User | null };
  subscribe(listener: (state: { user: User | null }) => void): () => void;
}

export interface SyncLifecycleDeps {
  users: UserSource;
  readToken(): Promise<TokenReading>;
  startPoller(userId: string, onPolled: () => void): TaskPoller;
  startHeartbeat(userId: string): () => void;
  startStream(userId: string): LiveStream;
  /** Empties the task store and takes back a showing assignment question. */
  forgetUser(): void;
  push(text: string, type: NoticeType): void;
  timers: Timers;
  now(): number;
}

interface Running {
  userId: string;
  poller: TaskPoller;
  stopHeartbeat: () => void;
  stream: LiveStream;
}

export function startSyncLifecycle(deps: SyncLifecycleDeps): () => void {
  let record: User | null = null;
  let running: Running | null = null;
  let tokenRetry: unknown = null;
  let warnedUnavailable = false;
  let generation = 0;
  let stopped = false;

  const stopRunning = () => {
    if (!running) return;
    running.poller.stop();
    running.stopHeartbeat();
    running.stream.stop();
    running = null;
  };

  const cancelTokenRetry = () => {
    if (tokenRetry !== null) deps.timers.clearTimeout(tokenRetry);
    tokenRetry = null;
  };

  const startFor = async (user: User, mine: number) => {
    const reading = await deps.readToken().catch((): TokenReading => ({ kind: 'unavailable' }));
    if (mine !== generation || stopped) return;
    if (reading.kind === 'absent') return;
    if (reading.kind === 'unavailable') {
      if (!warnedUnavailable) deps.push(TOKEN_UNAVAILABLE_TEXT, 'warn');
      warnedUnavailable = true;
      tokenRetry = deps.timers.setTimeout(() => {
        tokenRetry = null;
        void startFor(user, mine);
      }, TOKEN_RETRY_MS);
      return;
    }
    warnedUnavailable = false;
    running = {
      userId: user.id,
      stream: deps.startStream(user.id),
      poller: deps.startPoller(user.id, () => running?.stream.restartIfGivenUp()),
      stopHeartbeat: deps.startHeartbeat(user.id),
    };
  };

  const follow = (user: User | null) => {
    if (user === record) return;
    const previous = record;
    record = user;
    if (user !== null && running !== null && user.id === running.userId) {
      running.stream.stop();
      running.stream = deps.startStream(user.id);
      return;
    }
    if (user !== null && previous !== null && user.id === previous.id && running === null) return; // still waiting for the token
    generation++;
    cancelTokenRetry();
    stopRunning();
    if (previous !== null) deps.forgetUser();
    if (user !== null) void startFor(user, generation);
  };

  // A watchdog that notices the machine slept through its timers.
  let expected = deps.now() + WAKE_CHECK_MS;
  let watchdog: unknown = null;
  const watch = () => {
    const late = deps.now() - expected;
    if (late > WAKE_LATENESS_MS && running) {
      running.poller.pollNow();
      running.stream.reconnectNow();
    }
    expected = deps.now() + WAKE_CHECK_MS;
    watchdog = deps.timers.setTimeout(watch, WAKE_CHECK_MS);
  };
  watchdog = deps.timers.setTimeout(watch, WAKE_CHECK_MS);

  const unsubscribe = deps.users.subscribe((state) => follow(state.user));
  follow(deps.users.getState().user);

  return () => {
    stopped = true;
    unsubscribe();
    generation++;
    cancelTokenRetry();
    stopRunning();
    if (watchdog !== null) deps.timers.clearTimeout(watchdog);
  };
}
