import type { FastifyRequest } from 'fastify';
import type { Stores } from '../store/stores.js';
import { Unauthorized } from './errors.js';

export function bearerToken(request: FastifyRequest): string | undefined {
  const header = request.headers.authorization;
  const match = typeof header === 'string' ? /^Bearer ([A-Za-z0-9._~+/=-]{1,512})$/.exec(header) : null;
  return match?.[1];
}

/** Sets `request.actor` from the bearer token, or refuses the request with 401. */
export function authenticator(stores: Stores) {
  return async (request: FastifyRequest): Promise<void> => {
    const token = bearerToken(request);
    if (!token) throw new Unauthorized('a bearer token is required');
    const userId = stores.tokens.userIdFor(token, 'api');
    const user = userId ? stores.users.get(userId) : undefined;
    if (!user || !user.isActive) throw new Unauthorized('the token is invalid or revoked');
    request.actor = user;
  };
}
