// What a kill may lose. The web engine writes local storage in batches about
// 0.5 s after a batch's first change, so a change the page showed at least
// 1 s before the kill counts as saved: it must be found after the next start,
// or a later change of the same thing. Changes closer to the kill may be lost,
// but never torn or doubled.
export const SAVED_AFTER_MS = 1000;

export interface Tally {
  /** Changes that count as saved. */
  saved: number;
  /** Of those, the ones found after the next start. */
  found: number;
  /** Changes closer to the kill than that, lost (allowed). */
  unsavedLost: number;
  problems: string[];
}

interface Write {
  value: string | null;
  shownAt: number;
}

/** Each setting's writes since its value was last read back after a start. */
export class SettingHistory {
  private readonly writes = new Map<string, Write[]>();

  /** The value read back after a start: what later writes are measured against. */
  found(key: string, value: string | null): void {
    this.writes.set(key, [{ value, shownAt: -Infinity }]);
  }

  wrote(key: string, value: string | null, shownAt: number): void {
    const list = this.writes.get(key) ?? [{ value: null, shownAt: -Infinity }];
    list.push({ value, shownAt });
    this.writes.set(key, list);
  }

  /** Checks each setting against `read` after a kill at `killAt`, then takes what it found as the new start. */
  check(read: (key: string) => string | null, killAt: number): Tally {
    const tally: Tally = { saved: 0, found: 0, unsavedLost: 0, problems: [] };
    for (const [key, list] of this.writes) {
      const value = read(key);
      let last = 0;
      list.forEach((write, index) => write.shownAt <= killAt - SAVED_AFTER_MS && (last = index));
      const allowed = list.slice(last).map((write) => write.value);
      const savedHere = last > 0;
      if (savedHere) tally.saved++;
      if (allowed.includes(value)) {
        if (savedHere) tally.found++;
        if (allowed.length > 1 && value !== allowed.at(-1)) tally.unsavedLost++;
      } else {
        tally.problems.push(`${key} is ${JSON.stringify(value)}; saved ${JSON.stringify(list[last]!.value)}, later ${JSON.stringify(allowed.slice(1))}`);
      }
      this.found(key, value);
    }
    return tally;
  }
}

export interface StoredMessage {
  role: string;
  content: string;
}

export interface ShownMessage {
  role: 'user' | 'bot';
  content: string;
  shownAt: number;
}

/**
 * Checks the messages of one conversation as stored after a kill at
 * `killAt` against those the page showed, in order: each user message the
 * driver sent is unique, so a stored one that matches none of them whole is
 * torn. A saved reply must follow its question.
 */
export function checkConversation(stored: StoredMessage[], shown: ShownMessage[], killAt: number, mark: string): Tally {
  const tally: Tally = { saved: 0, found: 0, unsavedLost: 0, problems: [] };
  const sent = new Set(shown.filter((m) => m.role === 'user').map((m) => m.content));
  for (const message of stored) {
    if (message.role === 'user' && message.content.includes(mark) && !sent.has(message.content))
      tally.problems.push(`a torn message: ${JSON.stringify(message.content)}`);
  }
  shown.forEach((message, index) => {
    const saved = message.shownAt <= killAt - SAVED_AFTER_MS;
    if (!saved) {
      if (!stored.some((m) => m.role === message.role && m.content === message.content)) tally.unsavedLost++;
      return;
    }
    tally.saved++;
    if (message.role === 'user') {
      const copies = stored.filter((m) => m.role === 'user' && m.content === message.content).length;
      if (copies === 1) tally.found++;
      else tally.problems.push(`${JSON.stringify(message.content)} stored ${copies} times`);
      return;
    }
    const question = shown[index - 1];
    const at = stored.findIndex((m) => m.role === 'user' && m.content === question?.content);
    const reply = at >= 0 ? stored[at + 1] : undefined;
    if (reply?.role === 'bot' && reply.content === message.content) tally.found++;
    else tally.problems.push(`the reply to ${JSON.stringify(question?.content)} is ${JSON.stringify(reply?.content ?? 'missing')}`);
  });
  for (const content of sent) {
    if (stored.filter((m) => m.role === 'user' && m.content === content).length > 1)
      if (!tally.problems.some((p) => p.startsWith(JSON.stringify(content)))) tally.problems.push(`${JSON.stringify(content)} stored twice`);
  }
  return tally;
}
