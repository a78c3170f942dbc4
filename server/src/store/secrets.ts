import { createHash, randomBytes } from 'node:crypto';

/** A fresh random secret, URL-safe. */
export const newSecret = (): string => randomBytes(32).toString('base64url');

/** Only this digest of a secret is ever stored. */
export const digest = (secret: string): string => createHash('sha256').update(secret).digest('hex');
