import type { FastifyInstance } from 'fastify';
import { seededRandom } from '../seed/seededRandom.js';
import { hostileOthers, hostileStrings, RawJson, toHostileJson } from './hostileValues.js';

/**
 * Turns the server's real answers into hostile ones: the shape stays (so the
 * pet gets as far as drawing them) while every text cycles through the hostile
 * strings, and every number and now and then a text through the hostile
 * numbers and types. Identifiers, the token and the user's level stay as they
 * are, so sign-in, roles and follow-up calls still work; each object also gets
 * an own `__proto__` key that would make its holder a manager if copied
 * carelessly. The same seed gives the same answers for the same requests.
 */
export class HostileAnswers {
  private readonly strings: string[];
  private readonly others = hostileOthers();
  private stringTurn: number;
  private otherTurn: number;
  private readonly random: () => number;

  constructor(seed: number, canary: string) {
    this.strings = hostileStrings(canary);
    this.random = seededRandom(seed);
    this.stringTurn = Math.floor(this.random() * this.strings.length);
    this.otherTurn = Math.floor(this.random() * this.others.length);
  }

  rewrite(value: unknown, key = ''): unknown {
    if (KEPT_KEYS.test(key)) return value;
    if (Array.isArray(value)) return value.map((item) => this.rewrite(item));
    if (value !== null && typeof value === 'object') {
      const out: Record<string, unknown> = {};
      for (const [name, item] of Object.entries(value)) out[name] = this.rewrite(item, name);
      Object.defineProperty(out, '__proto__', { value: { levelKey: 'boss' }, enumerable: true });
      return out;
    }
    if (typeof value === 'string') return this.random() < 0.2 ? this.nextOther() : this.nextString();
    if (typeof value === 'number' || typeof value === 'boolean') return this.nextOther();
    return value;
  }

  /** The hostile JSON text for a real answer. */
  text(value: unknown): string {
    return toHostileJson(this.rewrite(value));
  }

  /** Rewrites every JSON answer under `prefix`, and answers some other reads with an error instead. */
  install(app: FastifyInstance, prefix: string): void {
    app.addHook('onSend', async (request, reply, payload) => {
      if (!request.url.startsWith(prefix) || typeof payload !== 'string') return payload;
      if (!String(reply.getHeader('content-type') ?? '').includes('application/json')) return payload;
      let value: unknown;
      try {
        value = JSON.parse(payload);
      } catch {
        return payload;
      }
      if (request.method === 'GET' && !ALWAYS_ANSWERED.test(request.url) && this.random() < 0.15) {
        reply.code(this.random() < 0.5 ? 404 : 500);
        return this.text({ error: 'Internal Server Error', message: 'failed', details: { path: 'x' } });
      }
      return this.text(value);
    });
  }

  private nextString(): string {
    this.stringTurn = (this.stringTurn + 1) % this.strings.length;
    return this.strings[this.stringTurn]!;
  }

  private nextOther(): unknown {
    this.otherTurn = (this.otherTurn + 1) % this.others.length;
    const other = this.others[this.otherTurn];
    return other instanceof RawJson || other === null || typeof other !== 'object' ? other : structuredClone(other);
  }
}

const KEPT_KEYS = /^(id|token|levelKey|state|[a-z]+Id|[a-z]+Ids)$/;
// Sign-in and the user's own record (which holds the level) always answer,
// so that a run as a lead sees the lead's views.
const ALWAYS_ANSWERED = /^\/api\/(auth\/|users\/[^/?]+$)/;
