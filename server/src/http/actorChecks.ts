import { forbidden } from '../domain/errors.js';
import type { User } from '../domain/types.js';
import { isManager } from '../domain/types.js';

/** A user id named in a request must be the signed-in user's own; nobody acts for another. */
export function requireSelf(actor: User, claimed: string | undefined | null, field: string): void {
  if (claimed !== undefined && claimed !== null && claimed !== actor.id) {
    throw forbidden(`${field} must be the signed-in user`);
  }
}

/** Managers may look at others' records; everybody else only at their own. */
export function requireSelfOrManager(actor: User, userId: string, field: string): void {
  if (userId !== actor.id && !isManager(actor)) throw forbidden(`${field} must be the signed-in user`);
}
