import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { answerChat } from '../chat/assistant.js';
import { createTools } from '../chat/tools.js';
import { requireSelf } from '../http/actorChecks.js';
import type { AppContext } from '../http/context.js';
import { id } from '../http/schemas.js';
import { parse } from '../http/validate.js';
import { openEventStream } from '../live/eventStream.js';
import { MAX_TASK_PAGE } from './tasks.js';

const HeartbeatBody = z.object({
  userId: id,
  isActive: z.boolean(),
  idleSeconds: z.number().min(0).max(1e9),
  version: z.string().max(64).nullable(),
  platform: z.string().min(1).max(32),
});

const EventsQuery = z.object({ userId: id.optional() });

const ConfirmActionBody = z.object({
  userId: id,
  pendingAction: z.object({ toolName: z.string().max(128), args: z.unknown() }),
});

const ChatBody = z.object({
  userId: id,
  message: z.string().trim().min(1).max(20_000),
});

/** What the pet sends and hears besides tasks: heartbeats, live events, chat and confirmed actions. */
export function petRoutes(app: FastifyInstance, context: AppContext): void {
  const { stores, tasks, hub, clock, heartbeatMs } = context;
  const runTool = createTools(stores, tasks);

  app.post('/pet/heartbeat', async (request) => {
    const body = parse(HeartbeatBody, request.body, 'body');
    requireSelf(request.actor, body.userId, 'userId');
    stores.pet.recordHeartbeat(body, clock());
    return { ok: true };
  });

  app.get('/pet/events', async (request, reply) => {
    const query = parse(EventsQuery, request.query, 'query');
    requireSelf(request.actor, query.userId, 'userId');
    openEventStream(request, reply, hub, request.actor.id, heartbeatMs, context.eventText);
  });

  app.post('/pet/confirm-action', async (request) => {
    const body = parse(ConfirmActionBody, request.body, 'body');
    requireSelf(request.actor, body.userId, 'userId');
    return runTool(request.actor, body.pendingAction.toolName, body.pendingAction.args);
  });

  app.post('/pet/chat', async (request) => {
    const body = parse(ChatBody, request.body, 'body');
    requireSelf(request.actor, body.userId, 'userId');
    const own = stores.tasks.list({ assigneeId: request.actor.id, excludeArchived: true, limit: MAX_TASK_PAGE, offset: 0 });
    return answerChat(body.message, { user: request.actor, tasks: own.tasks, now: clock() });
  });
}
