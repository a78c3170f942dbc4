import { randomBytes } from 'node:crypto';
import type { Clock } from '../domain/time.js';

export const STATE_PATTERN = /^[0-9a-z]{6,64}$/;

type Attempt =
  | { status: 'pending'; createdAt: number }
  | { status: 'completed'; createdAt: number; userId: string }
  | { status: 'consumed'; createdAt: number };

export type PollResult = { status: 'pending' } | { status: 'expired' } | { status: 'completed'; userId: string };

/**
 * Sign-in attempts, keyed by the client's random state value. They live only in memory and
 * expire `lifetimeMs` after they were first seen; a completed attempt hands out its result once.
 */
export class SignInAttempts {
  private readonly attempts = new Map<string, Attempt>();
  private readonly codes = new Map<string, { state: string; userId: string; createdAt: number }>();

  constructor(
    private readonly clock: Clock,
    private readonly lifetimeMs: number,
    private readonly capacity = 10_000,
  ) {}

  /** Starts tracking a state (a client may poll before its browser reaches the sign-in page). */
  open(state: string): void {
    if (this.attempts.has(state)) return;
    this.evictIfFull();
    this.attempts.set(state, { status: 'pending', createdAt: this.now() });
  }

  isPending(state: string): boolean {
    const attempt = this.attempts.get(state);
    return attempt?.status === 'pending' && !this.isExpired(attempt);
  }

  /** A one-time authorisation code for a pending attempt, redeemed at the callback. */
  issueCode(state: string, userId: string): string | undefined {
    if (!this.isPending(state)) return undefined;
    const code = randomBytes(24).toString('base64url');
    this.codes.set(code, { state, userId, createdAt: this.now() });
    return code;
  }

  /** Completes the attempt that the code belongs to; false for unknown, used or stale codes. */
  redeem(code: string, state: string): boolean {
    const grant = this.codes.get(code);
    this.codes.delete(code);
    if (!grant || grant.state !== state || this.now() - grant.createdAt > this.lifetimeMs) return false;
    const attempt = this.attempts.get(state);
    if (!attempt || attempt.status !== 'pending' || this.isExpired(attempt)) return false;
    this.attempts.set(state, { status: 'completed', createdAt: attempt.createdAt, userId: grant.userId });
    return true;
  }

  poll(state: string): PollResult {
    this.open(state);
    const attempt = this.attempts.get(state)!;
    if (attempt.status === 'consumed' || this.isExpired(attempt)) return { status: 'expired' };
    if (attempt.status === 'pending') return { status: 'pending' };
    this.attempts.set(state, { status: 'consumed', createdAt: attempt.createdAt });
    return { status: 'completed', userId: attempt.userId };
  }

  private isExpired(attempt: Attempt): boolean {
    return this.now() - attempt.createdAt > this.lifetimeMs;
  }

  private evictIfFull(): void {
    if (this.attempts.size < this.capacity) return;
    for (const [state, attempt] of this.attempts) {
      if (this.now() - attempt.createdAt > 2 * this.lifetimeMs) this.attempts.delete(state);
    }
    while (this.attempts.size >= this.capacity) {
      const oldest = this.attempts.keys().next().value as string;
      this.attempts.delete(oldest);
    }
    for (const [code, grant] of this.codes) {
      if (this.now() - grant.createdAt > this.lifetimeMs) this.codes.delete(code);
    }
  }

  private now(): number {
    return this.clock().getTime();
  }
}
