import type { z } from 'zod';
import { invalid } from '../domain/errors.js';

/** Checks a request part against its schema; a mismatch is the caller's fault (400). */
export function parse<T extends z.ZodType>(schema: T, value: unknown, part: string): z.infer<T> {
  const result = schema.safeParse(value);
  if (result.success) return result.data;
  const issue = result.error.issues[0];
  const where = issue && issue.path.length > 0 ? `${part}.${issue.path.join('.')}` : part;
  throw invalid(`invalid ${where}: ${issue?.message ?? 'malformed'}`);
}
