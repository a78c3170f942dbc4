import fs from 'node:fs/promises';
import path from 'node:path';
import type { FastifyInstance } from 'fastify';
import semver from 'semver';
import { z } from 'zod';
import type { AppContext } from '../http/context.js';
import { parse } from '../http/validate.js';
import { findUpdate, NAME_PATTERN } from '../updates/manifests.js';

const UpdateParams = z.object({
  target: z.string().regex(NAME_PATTERN),
  arch: z.string().regex(NAME_PATTERN),
  currentVersion: z.string().max(64).refine((value) => semver.valid(value) !== null, 'must be a semantic version'),
});

/** A package file name: no folders, no leading dot. */
const PackageParams = z.object({ name: z.string().regex(/^[A-Za-z0-9_][A-Za-z0-9._-]{0,127}$/) });

/** The self-update check: 204 when there is nothing newer, else the manifest; and the packages beside the manifests. */
export function updateRoutes(app: FastifyInstance, { updatesDir }: AppContext): void {
  app.get('/pet/update/:target/:arch/:currentVersion', async (request, reply) => {
    const params = parse(UpdateParams, request.params, 'path');
    const found = await findUpdate(updatesDir, params.target, params.arch, params.currentVersion);
    if (found.kind === 'none') return reply.code(204).send();
    if (found.kind === 'broken') {
      request.log.error(`update manifest for ${params.target}-${params.arch}: ${found.reason}`);
      return reply.code(500).send({ error: 'the update manifest is broken' });
    }
    return found.manifest;
  });

  app.get('/pet/update/files/:name', async (request, reply) => {
    const { name } = parse(PackageParams, request.params, 'path');
    let body: Buffer;
    try {
      body = await fs.readFile(path.join(updatesDir, name));
    } catch {
      return reply.code(404).send({ error: 'no such package' });
    }
    return reply.type('application/octet-stream').send(body);
  });
}
