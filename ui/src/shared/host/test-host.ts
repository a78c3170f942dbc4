// A stand-in for the host's channel in unit tests: it records every call,
// answers from a table or a function, and delivers host events to the page
// the way the real host does.
import type { CallKind } from './channel';
import './channel';
import type { HostCallName } from './host-calls';
import type { HostEventName } from './host-events';

export interface RecordedCall {
  kind: CallKind;
  name: HostCallName;
  args: Record<string, unknown>;
}

/** An answer value, or a function of the call that returns one or throws to fail it. */
export type TestHostReply = unknown | ((args: Record<string, unknown>) => unknown);

export interface TestHost {
  calls: RecordedCall[];
  /** Calls of one name, in order. */
  callsOf(name: HostCallName): RecordedCall[];
  reply(name: HostCallName, answer: TestHostReply): void;
  /** Payloads are not checked, so that a test can send one the host should not. */
  emit(event: HostEventName, payload?: unknown): void;
  uninstall(): void;
}

export function installTestHost(replies: Partial<Record<HostCallName, TestHostReply>> = {}): TestHost {
  const answers = new Map<string, TestHostReply>(Object.entries(replies));
  const calls: RecordedCall[] = [];
  const previous = window.webkit;
  window.webkit = {
    messageHandlers: {
      plumwick: {
        async postMessage(message: string) {
          const call = JSON.parse(message) as RecordedCall;
          calls.push(call);
          const answer = answers.get(call.name);
          return typeof answer === 'function' ? await answer(call.args) : (answer ?? null);
        },
      },
    },
  };
  return {
    calls,
    callsOf: (name) => calls.filter((call) => call.name === name),
    reply: (name, answer) => void answers.set(name, answer),
    emit: (event, payload = null) => window.__plumwickHost?.dispatch(event, JSON.stringify(payload)),
    uninstall: () => {
      window.webkit = previous;
    },
  };
}
