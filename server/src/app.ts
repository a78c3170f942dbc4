import cookie from '@fastify/cookie';
import cors from '@fastify/cors';
import formbody from '@fastify/formbody';
import Fastify, { type FastifyInstance } from 'fastify';
import { SignInAttempts } from './auth/signInAttempts.js';
import type { Database } from './db/database.js';
import { TaskService } from './domain/taskService.js';
import { DAY_MS, systemClock, type Clock } from './domain/time.js';
import { authenticator } from './http/authenticate.js';
import { API_PREFIX, type AppContext } from './http/context.js';
import { installErrorHandling } from './http/errors.js';
import { answerTooLargeBodies } from './http/tooLarge.js';
import type { HostileAnswers } from './hostile/hostileAnswers.js';
import { EventHub } from './live/eventHub.js';
import { publicAuthRoutes, sessionRoutes } from './routes/auth.js';
import { consoleRoutes } from './routes/console.js';
import { dailyRoutes } from './routes/daily.js';
import { directoryRoutes } from './routes/directory.js';
import { petRoutes } from './routes/pet.js';
import { taskRoutes } from './routes/tasks.js';
import { updateRoutes } from './routes/updates.js';
import { createStores } from './store/stores.js';

/** The pet page (served by the host under its own scheme) and the page's development server. */
export const ALLOWED_ORIGINS = ['plumwick://pet', 'http://localhost:5173', 'http://127.0.0.1:5173'];
export const BODY_LIMIT = 64 * 1024;

export interface ServerOptions {
  db: Database;
  updatesDir: string;
  clock?: Clock;
  logger?: boolean;
  signInLifetimeMs?: number;
  /** Interval of the keep-alive comments on event streams. */
  streamHeartbeatMs?: number;
  /** How often events written by other processes are picked up. */
  eventPollMs?: number;
  /** How often open tasks are checked for deadlines within the next day. */
  deadlineScanMs?: number;
  /** Rewrites every API answer and live event into hostile data. */
  hostile?: HostileAnswers;
}

export function buildServer(options: ServerOptions): { app: FastifyInstance; context: AppContext } {
  const clock = options.clock ?? systemClock;
  const stores = createStores(options.db);
  const hub = new EventHub(stores.events);
  const context: AppContext = {
    stores,
    hub,
    clock,
    tasks: new TaskService(stores, clock, () => hub.flush()),
    signIn: new SignInAttempts(clock, options.signInLifetimeMs ?? 5 * 60_000),
    heartbeatMs: options.streamHeartbeatMs ?? 15_000,
    updatesDir: options.updatesDir,
    eventText: options.hostile ? (event) => options.hostile!.text(event) : JSON.stringify,
  };

  // Event streams never go idle, so closing must not wait for connections to drain.
  const app = Fastify({ logger: options.logger ?? false, bodyLimit: BODY_LIMIT, forceCloseConnections: true });
  installErrorHandling(app);
  answerTooLargeBodies(app, BODY_LIMIT);
  options.hostile?.install(app, API_PREFIX);
  app.register(cors, {
    origin: ALLOWED_ORIGINS,
    methods: ['GET', 'POST'],
    allowedHeaders: ['Authorization', 'Content-Type'],
    maxAge: 600,
  });
  app.register(cookie);
  app.register(formbody, { bodyLimit: BODY_LIMIT });

  app.register(
    async (api) => {
      publicAuthRoutes(api, context);
      updateRoutes(api, context);
      api.register(async (signedIn) => {
        signedIn.decorateRequest('actor', null as never);
        signedIn.addHook('onRequest', authenticator(stores));
        taskRoutes(signedIn, context);
        directoryRoutes(signedIn, context);
        petRoutes(signedIn, context);
        dailyRoutes(signedIn, context);
        sessionRoutes(signedIn, context);
      });
    },
    { prefix: API_PREFIX },
  );
  app.register(async (web) => consoleRoutes(web, context));

  let deadlineTimer: NodeJS.Timeout | undefined;
  app.addHook('onReady', async () => {
    stores.events.pruneBefore(new Date(clock().getTime() - 7 * DAY_MS));
    hub.startPolling(options.eventPollMs ?? 500);
    const scan = () => context.tasks.warnApproachingDeadlines();
    scan();
    deadlineTimer = setInterval(scan, options.deadlineScanMs ?? 10 * 60_000);
    deadlineTimer.unref();
  });
  app.addHook('preClose', async () => {
    hub.stopPolling();
    clearInterval(deadlineTimer);
    hub.closeAll();
  });
  return { app, context };
}
