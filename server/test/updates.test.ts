import fs from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTestServer, type TestServer } from './harness.js';

let server: TestServer;
const manifest = {
  version: '0.8.7',
  notes: '修复若干问题',
  pub_date: '2025-03-10T08:00:00Z',
  platforms: { 'linux-x86_64': { url: 'https://updates.example/pet-0.8.7.tar.gz', signature: 'c2lnbmF0dXJl' } },
};

beforeAll(async () => {
  server = await startTestServer();
  const folder = path.join(server.dir, 'updates');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'linux-x86_64.json'), JSON.stringify(manifest));
  fs.writeFileSync(path.join(folder, 'windows-x86_64.json'), '{"version": ');
  fs.writeFileSync(path.join(folder, 'pet-0.8.7.tar.gz'), Buffer.from([0x1f, 0x8b, 0, 1]));
});
afterAll(() => server.close());

describe('GET /pet/update/{target}/{arch}/{current_version}', () => {
  it('answers the manifest, without a token, to an older version', async () => {
    const reply = await server.request('GET', '/pet/update/linux/x86_64/0.8.6');
    expect(reply.status).toBe(200);
    expect(reply.body).toEqual(manifest);
  });

  it.each([
    ['the same version', '/pet/update/linux/x86_64/0.8.7'],
    ['a newer version', '/pet/update/linux/x86_64/1.0.0'],
    ['a target without manifest', '/pet/update/darwin/aarch64/0.1.0'],
  ])('answers 204 with no body for %s', async (_, url) => {
    const reply = await server.request('GET', url);
    expect(reply.status).toBe(204);
    expect(reply.text).toBe('');
  });

  it.each([
    ['a version that is not semantic', '/pet/update/linux/x86_64/latest'],
    ['a target that escapes the folder', '/pet/update/..%2F..%2Fetc/x86_64/0.1.0'],
    ['an architecture with capitals', '/pet/update/linux/X86/0.1.0'],
  ])('answers 400 for %s', async (_, url) => {
    const reply = await server.request('GET', url);
    expect(reply.status).toBe(400);
    expect(reply.body.error).toEqual(expect.any(String));
  });

  it('answers 500 with a JSON error when the operator\'s manifest is broken', async () => {
    const reply = await server.request('GET', '/pet/update/windows/x86_64/0.8.6');
    expect(reply.status).toBe(500);
    expect(reply.body).toEqual({ error: 'the update manifest is broken' });
  });
});

describe('GET /pet/update/files/{name}', () => {
  it('answers a package from the updates folder as bytes, without a token', async () => {
    const reply = await fetch(`${server.api}/pet/update/files/pet-0.8.7.tar.gz`);
    expect(reply.status).toBe(200);
    expect(reply.headers.get('content-type')).toBe('application/octet-stream');
    expect([...new Uint8Array(await reply.arrayBuffer())]).toEqual([0x1f, 0x8b, 0, 1]);
  });

  it.each([
    ['a missing package', 'pet-9.tar.gz', 404],
    ['a name that climbs out of the folder', '..%2Fserver.sqlite', 400],
    ['a hidden file', '.secret', 400],
  ])('answers %s with %i', async (_, name, status) => {
    expect((await fetch(`${server.api}/pet/update/files/${name}`)).status).toBe(status);
  });
});
