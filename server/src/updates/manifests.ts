import fs from 'node:fs/promises';
import path from 'node:path';
import semver from 'semver';

export const NAME_PATTERN = /^[a-z0-9_]{1,32}$/;

export type ManifestLookup = { kind: 'none' } | { kind: 'update'; manifest: Record<string, unknown> } | { kind: 'broken'; reason: string };

/**
 * Update manifests are files `<target>-<arch>.json` that an operator puts in a folder. A
 * manifest is offered only when its version is newer than the version the client runs.
 */
export async function findUpdate(folder: string, target: string, arch: string, currentVersion: string): Promise<ManifestLookup> {
  if (!NAME_PATTERN.test(target) || !NAME_PATTERN.test(arch)) throw new Error('target and arch must be checked by the caller');
  let text: string;
  try {
    text = await fs.readFile(path.join(folder, `${target}-${arch}.json`), 'utf8');
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code === 'ENOENT') return { kind: 'none' };
    throw error;
  }
  let manifest: unknown;
  try {
    manifest = JSON.parse(text);
  } catch {
    return { kind: 'broken', reason: 'the manifest is not JSON' };
  }
  if (typeof manifest !== 'object' || manifest === null || Array.isArray(manifest)) return { kind: 'broken', reason: 'the manifest is not an object' };
  const version = (manifest as { version?: unknown }).version;
  if (typeof version !== 'string' || !semver.valid(version)) return { kind: 'broken', reason: 'the manifest has no semantic version' };
  return semver.gt(version, currentVersion) ? { kind: 'update', manifest: manifest as Record<string, unknown> } : { kind: 'none' };
}
