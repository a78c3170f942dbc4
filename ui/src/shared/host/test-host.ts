// A stand-in for the host's channel in unit tests: it records every call,
// answers from a table or a function, and delivers host events to the page
// the way the real host does.
import type { CallKind } from './channel';
import './channel';

export interface RecordedCall {
  kind: CallKind;
  name: string;
  args: Record<string, unknown>;
}

/** An answer value, or a function of the call that returns one or throws to fail it. */
export type TestHostReply = unknown | ((args: Record<string, unknown>) => unknown);

export interface TestHost {
  calls: RecordedCall[];
  /** Calls of one name, in order. */
  callsOf(name: string): RecordedCall[];
  reply(name: string, answer: TestHostReply): void;
  emit(event: string, payload?: unknown): void;
  uninstall(): void;
}

export function installTestHost(replies: Record<string, TestHostReply> = {}): TestHost {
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
