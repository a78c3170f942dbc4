import type { SignInAttempts } from '../auth/signInAttempts.js';
import type { TaskService } from '../domain/taskService.js';
import type { Clock } from '../domain/time.js';
import type { User } from '../domain/types.js';
import type { EventHub } from '../live/eventHub.js';
import type { Stores } from '../store/stores.js';

/** What the route modules share. */
export interface AppContext {
  stores: Stores;
  tasks: TaskService;
  hub: EventHub;
  signIn: SignInAttempts;
  clock: Clock;
  heartbeatMs: number;
  updatesDir: string;
  /** The JSON text of a live event as it goes out. */
  eventText: (event: unknown) => string;
}

declare module 'fastify' {
  interface FastifyRequest {
    /** The signed-in user; set on every route behind the bearer check. */
    actor: User;
  }
}

export const API_PREFIX = '/api';
