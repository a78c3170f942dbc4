import type { FastifyError, FastifyInstance } from 'fastify';
import { ServiceError, type ServiceErrorKind } from '../domain/errors.js';

const STATUS: Record<ServiceErrorKind, number> = { invalid: 400, forbidden: 403, 'not-found': 404, conflict: 409 };

export class Unauthorized extends Error {}

/** Every failure answers a JSON object with `error`; nothing internal leaks out. */
export function installErrorHandling(app: FastifyInstance): void {
  app.setErrorHandler((error: FastifyError | ServiceError | Unauthorized, request, reply) => {
    if (error instanceof ServiceError) return reply.code(STATUS[error.kind]).send({ error: error.message });
    if (error instanceof Unauthorized) {
      return reply.code(401).header('WWW-Authenticate', 'Bearer').send({ error: error.message });
    }
    const status = error.statusCode ?? 500;
    if (status >= 400 && status < 500) return reply.code(status).send({ error: error.message, code: error.code });
    request.log.error(error);
    return reply.code(500).send({ error: 'internal server error' });
  });
  app.setNotFoundHandler((request, reply) => reply.code(404).send({ error: `no route for ${request.method} ${request.url.split('?')[0]}` }));
}
