// Keeps the encoded JSON bodies of list answers until the data behind them
// changes. A 5000-task list costs a query, 5000 record conversions and a
// 2 MB JSON text to build; most requests ask again for the same unchanged
// list (every manager's overview, every poll), so they get the same bytes.

const MAX_ENTRIES = 64;

export class AnswerCache {
  private revision = -1;
  private readonly bodies = new Map<string, Buffer>();

  /**
   * The body for `key` while `revision` is unchanged; built by `build` (and
   * kept) otherwise. A new revision forgets every kept body.
   */
  body(key: string, revision: number, build: () => unknown): Buffer {
    if (revision !== this.revision) {
      this.bodies.clear();
      this.revision = revision;
    }
    let body = this.bodies.get(key);
    if (!body) {
      body = Buffer.from(JSON.stringify(build()));
      // Many one-user lists (one per polling member) are kept, but not without bound.
      if (this.bodies.size >= MAX_ENTRIES) this.bodies.delete(this.bodies.keys().next().value!);
      this.bodies.set(key, body);
    }
    return body;
  }
}
