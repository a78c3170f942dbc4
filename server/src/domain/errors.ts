export type ServiceErrorKind = 'invalid' | 'forbidden' | 'not-found' | 'conflict';

/** A refusal that the caller caused; the HTTP layer turns its kind into a status code. */
export class ServiceError extends Error {
  constructor(
    readonly kind: ServiceErrorKind,
    message: string,
  ) {
    super(message);
    this.name = 'ServiceError';
  }
}

export const notFound = (what: string) => new ServiceError('not-found', `${what} not found`);
export const forbidden = (reason: string) => new ServiceError('forbidden', reason);
export const conflict = (reason: string) => new ServiceError('conflict', reason);
export const invalid = (reason: string) => new ServiceError('invalid', reason);
