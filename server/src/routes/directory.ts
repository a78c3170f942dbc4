import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { notFound } from '../domain/errors.js';
import type { AppContext } from '../http/context.js';
import { flag, IdParams, page, pageSize } from '../http/schemas.js';
import { parse } from '../http/validate.js';

const UsersQuery = z.object({ pageSize: pageSize(1000, 100), page });
const FeaturesQuery = z.object({ pageSize: pageSize(1000, 100), page, excludeArchived: flag.default(false) });

/** Users and features: read-only lists for every signed-in user. */
export function directoryRoutes(app: FastifyInstance, { stores }: AppContext): void {
  app.get('/users', async (request) => {
    const query = parse(UsersQuery, request.query, 'query');
    return { data: stores.users.list(query.pageSize, (query.page - 1) * query.pageSize) };
  });

  app.get('/users/:id', async (request) => {
    const { id } = parse(IdParams, request.params, 'path');
    const user = stores.users.get(id);
    if (!user) throw notFound('user');
    return user;
  });

  app.get('/features', async (request) => {
    const query = parse(FeaturesQuery, request.query, 'query');
    return { data: stores.features.list(query.excludeArchived, query.pageSize, (query.page - 1) * query.pageSize) };
  });
}
