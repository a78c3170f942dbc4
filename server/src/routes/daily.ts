import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { buildBriefing } from '../briefing/buildBriefing.js';
import { localDate } from '../domain/time.js';
import { requireSelf, requireSelfOrManager } from '../http/actorChecks.js';
import type { AppContext } from '../http/context.js';
import { id } from '../http/schemas.js';
import { parse } from '../http/validate.js';
import { MAX_TASK_PAGE } from './tasks.js';

const StatusQuery = z.object({ userId: id.optional() });

const text = z.string().trim().min(1).max(2000);
const CheckinBody = z.object({
  userId: id,
  did: text,
  doing: text,
  blockers: z
    .string()
    .max(2000)
    .nullable()
    .transform((value) => value?.trim() || null),
  mood: z.number().int().min(1).max(5),
});

/** The daily briefing and the stand-up check-in; "today" is the server's local day. */
export function dailyRoutes(app: FastifyInstance, { stores, clock }: AppContext): void {
  app.get('/briefing/today', async (request) => {
    const now = clock();
    const date = localDate(now);
    const payload = buildBriefing({
      user: request.actor,
      users: stores.users.list(10_000),
      tasks: stores.tasks.list({ excludeArchived: true, limit: MAX_TASK_PAGE * 10, offset: 0 }).tasks,
      features: stores.features.list(true, 10_000),
      checkins: stores.pet.checkinsOf(date),
      now,
    });
    return { date, payload };
  });

  app.get('/checkin/status', async (request) => {
    const query = parse(StatusQuery, request.query, 'query');
    const userId = query.userId ?? request.actor.id;
    requireSelfOrManager(request.actor, userId, 'userId');
    const date = localDate(clock());
    return { date, submitted: stores.pet.hasCheckedIn(userId, date) };
  });

  app.post('/checkin', async (request) => {
    const body = parse(CheckinBody, request.body, 'body');
    requireSelf(request.actor, body.userId, 'userId');
    const now = clock();
    stores.pet.recordCheckin({ ...body, date: localDate(now) }, now);
    return { ok: true };
  });
}
