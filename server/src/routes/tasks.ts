import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { TASK_EVENTS } from '../domain/types.js';
import { requireSelf } from '../http/actorChecks.js';
import type { AppContext } from '../http/context.js';
import { AnswerCache } from '../http/answerCache.js';
import { flag, id, IdParams, page, pageSize } from '../http/schemas.js';
import { parse } from '../http/validate.js';

export const MAX_TASK_PAGE = 5000;

const ListQuery = z.object({
  pageSize: pageSize(MAX_TASK_PAGE, 50),
  page,
  assigneeId: id.optional(),
  excludeArchived: flag.default(false),
});

const TransitionBody = z.object({
  event: z.enum(TASK_EVENTS),
  triggeredBy: id.optional(),
  note: z.string().max(500).nullish(),
});

const ProposeBody = z.object({
  estimatedDays: z
    .number()
    .min(0.5)
    .max(30)
    .refine((days) => Number.isInteger(days * 2), 'must be a multiple of 0.5'),
  proposedBy: id.optional(),
});

const ConfirmBody = z.object({
  accept: z.boolean(),
  confirmedBy: id.optional(),
});

export function taskRoutes(app: FastifyInstance, { stores, tasks }: AppContext): void {
  const lists = new AnswerCache();

  app.get('/tasks', async (request, reply) => {
    const query = parse(ListQuery, request.query, 'query');
    const key = JSON.stringify([query.assigneeId ?? null, query.excludeArchived, query.pageSize, query.page]);
    const body = lists.body(key, stores.tasks.revision, () => {
      const { tasks: data, total } = stores.tasks.list({
        assigneeId: query.assigneeId,
        excludeArchived: query.excludeArchived,
        limit: query.pageSize,
        offset: (query.page - 1) * query.pageSize,
      });
      return { data, total, page: query.page, pageSize: query.pageSize };
    });
    return reply.type('application/json; charset=utf-8').send(body);
  });

  app.post('/tasks/:id/transition', async (request) => {
    const { id: taskId } = parse(IdParams, request.params, 'path');
    const body = parse(TransitionBody, request.body, 'body');
    requireSelf(request.actor, body.triggeredBy, 'triggeredBy');
    return { task: tasks.transition(request.actor, taskId, body.event, body.note ?? null) };
  });

  app.post('/tasks/:id/estimate-propose', async (request) => {
    const { id: taskId } = parse(IdParams, request.params, 'path');
    const body = parse(ProposeBody, request.body, 'body');
    requireSelf(request.actor, body.proposedBy, 'proposedBy');
    return { task: tasks.proposeEstimate(request.actor, taskId, body.estimatedDays) };
  });

  app.post('/tasks/:id/estimate-confirm', async (request) => {
    const { id: taskId } = parse(IdParams, request.params, 'path');
    const body = parse(ConfirmBody, request.body, 'body');
    requireSelf(request.actor, body.confirmedBy, 'confirmedBy');
    return { task: tasks.confirmEstimate(request.actor, taskId, body.accept) };
  });
}
