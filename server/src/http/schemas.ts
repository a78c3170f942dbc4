import { z } from 'zod';

/** A page size from the query string: digits only, within 1..max. */
export const pageSize = (max: number, fallback: number) =>
  z
    .string()
    .regex(/^\d{1,6}$/, 'must be a whole number')
    .transform(Number)
    .pipe(z.number().int().min(1).max(max))
    .default(fallback);

export const page = z
  .string()
  .regex(/^\d{1,6}$/, 'must be a whole number')
  .transform(Number)
  .pipe(z.number().int().min(1))
  .default(1);

export const flag = z.enum(['true', 'false']).transform((value) => value === 'true');

export const id = z.string().min(1).max(128);

export const IdParams = z.object({ id });
