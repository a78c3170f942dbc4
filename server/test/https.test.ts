import { execFile, spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import { get } from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

const root = path.resolve(import.meta.dirname, '..');
const tsx = path.join(root, 'node_modules', '.bin', 'tsx');
const fixtureScript = path.resolve(root, '..', 'scripts', 'make-update-fixture.sh');

let dir: string;
let server: ChildProcess;
let httpsOrigin: string;
let httpOrigin: string;

function fetchHttps(url: string, ca?: Buffer): Promise<{ status: number; body: string }> {
  return new Promise((resolve, reject) => {
    get(url, { ca }, (response) => {
      let body = '';
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({ status: response.statusCode ?? 0, body }));
    }).on('error', reject);
  });
}

beforeAll(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plumwick-https-'));
  const dataFile = path.join(dir, 'server.sqlite');
  await promisify(execFile)(fixtureScript, [path.join(dir, 'development-tls'), '0']);
  fs.mkdirSync(path.join(dir, 'updates'));
  fs.writeFileSync(path.join(dir, 'updates', 'linux-x86_64.json'), JSON.stringify({ version: '0.9.0', url: 'https://x/p', signature: 's' }));
  server = spawn(tsx, ['src/main.ts', 'start', '--port', '0', '--https-port', '0', '--data', dataFile], {
    cwd: root,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  [httpOrigin, httpsOrigin] = await new Promise<[string, string]>((resolve, reject) => {
    let out = '';
    server.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const plain = /server on (http:\/\/\S+)/.exec(out);
      const secure = /HTTPS on (https:\/\/\S+)/.exec(out);
      if (plain && secure) resolve([plain[1]!, secure[1]!]);
    });
    server.once('exit', (code) => reject(new Error(`server exited with ${code}: ${out}`)));
  });
}, 60_000);
afterAll(() => {
  server?.kill();
  fs.rmSync(dir, { recursive: true, force: true });
});

describe('HTTPS listener', () => {
  it('serves the same routes over HTTPS with the development certificate, and plain HTTP goes on', async () => {
    const ca = fs.readFileSync(path.join(dir, 'development-tls', 'ca.pem'));
    const secure = await fetchHttps(`${httpsOrigin}/api/pet/update/linux/x86_64/0.8.6`, ca);
    expect(secure.status).toBe(200);
    expect(JSON.parse(secure.body).version).toBe('0.9.0');
    expect((await fetch(`${httpOrigin}/api/pet/update/linux/x86_64/0.9.0`)).status).toBe(204);
  });

  it('is refused by a client that trusts only the system authorities', async () => {
    await expect(fetchHttps(`${httpsOrigin}/api/pet/update/linux/x86_64/0.8.6`)).rejects.toThrow(/certificate/);
  });
});
