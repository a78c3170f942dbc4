// What the updater's end-to-end tests need: the HTTPS update server the test
// build is configured for (e2e/harness/updater-build-settings.sh made its
// certificate and the signing key when the build was made) and others like it
// the build does not trust, packages signed with minisign and signatures
// altered after signing, gzip-compressed tar archives with any entry names,
// and the program installed per user in a folder of its own.
import { createHash } from 'node:crypto';
import { copyFileSync, chmodSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, writeFileSync } from 'node:fs';
import type { ServerResponse } from 'node:http';
import { createServer, type Server } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { run } from './processes';
import { programPath } from './program';
import type { PageDriver } from './webdriver';

/** Beside the build the program comes from (build/e2e/updater-fixture for the harness's own build). */
export const fixtureDir = join(dirname(programPath), '..', '..', '..', 'updater-fixture');
export const updatePath = '/api/pet/update/linux/x86_64/0.8.6';

export interface Reply {
  status: number;
  body?: string | Buffer;
  /** Announce the whole body, send half of it and drop the connection. */
  cutShort?: boolean;
  /** Sent as the Location header. */
  location?: string;
  /** Send the body in pieces spread over this many milliseconds, as a slow link would. */
  throttleMs?: number;
}

const THROTTLE_PIECES = 30;

/** Writes `body` in pieces over `ms`; stops when the connection ends. */
function sendSlowly(response: ServerResponse, body: Buffer, ms: number): void {
  const size = Math.ceil(body.length / THROTTLE_PIECES);
  let sent = 0;
  const next = () => {
    if (response.destroyed) return;
    const piece = body.subarray(sent, sent + size);
    sent += piece.length;
    if (sent >= body.length) response.end(piece);
    else response.write(piece, () => setTimeout(next, ms / THROTTLE_PIECES));
  };
  next();
}

export interface UpdateServer {
  url(path: string): string;
  route(path: string, reply: Reply): void;
  /** Paths asked for, in order. */
  requests: { path: string; headers: Record<string, string | string[] | undefined> }[];
  stop(): Promise<void>;
}

export interface Certificate {
  cert: Buffer;
  key: Buffer;
}

/**
 * The update server: by default on the port the test build asks, with the
 * certificate its authority signed; `certificate` and port 0 make another.
 */
export async function startUpdateServer(
  certificate: Certificate = { cert: readFileSync(join(fixtureDir, 'server.pem')), key: readFileSync(join(fixtureDir, 'server.key')) },
  port = Number(readFileSync(join(fixtureDir, 'port'), 'utf8')),
): Promise<UpdateServer> {
  const routes = new Map<string, Reply>();
  const requests: UpdateServer['requests'] = [];
  const server: Server = createServer(
    certificate,
    (request, response) => {
      const path = (request.url ?? '/').split('?')[0];
      requests.push({ path, headers: request.headers });
      const reply = routes.get(path) ?? { status: 404, body: 'not found' };
      if (reply.cutShort) {
        const body = Buffer.from(reply.body ?? '');
        response.writeHead(reply.status, { 'Content-Length': body.length });
        response.write(body.subarray(0, body.length / 2), () => response.destroy());
        return;
      }
      if (reply.throttleMs) {
        const body = Buffer.from(reply.body ?? '');
        response.writeHead(reply.status, { 'Content-Length': body.length });
        sendSlowly(response, body, reply.throttleMs);
        return;
      }
      response.writeHead(reply.status, reply.location ? { Location: reply.location } : {});
      response.end(reply.status === 204 ? undefined : reply.body);
    },
  );
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const { port: listening } = server.address() as AddressInfo;
  return {
    url: (path) => `https://127.0.0.1:${listening}${path}`,
    route: (path, reply) => void routes.set(path, reply),
    requests,
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** The base64 text of the minisign signature of `data`, made with the key the test build trusts. */
export async function sign(data: Buffer | string, secretKey = join(fixtureDir, 'minisign.key')): Promise<string> {
  const dir = mkdtempSync(join(tmpdir(), 'plumwick-sign-'));
  const file = join(dir, 'package');
  writeFileSync(file, data);
  await run('minisign', ['-S', '-s', secretKey, '-m', file, '-t', 'end-to-end test package']);
  return readFileSync(`${file}.minisig`).toString('base64');
}

/** A key pair the test build does not trust; answers its secret key file. */
export async function foreignKey(): Promise<string> {
  const dir = mkdtempSync(join(tmpdir(), 'plumwick-key-'));
  await run('minisign', ['-G', '-W', '-p', join(dir, 'key.pub'), '-s', join(dir, 'key.sec')]);
  return join(dir, 'key.sec');
}

/** A certificate for 127.0.0.1 from a certificate authority of its own, which the test build does not trust. */
export async function untrustedCertificate(): Promise<Certificate> {
  const dir = mkdtempSync(join(tmpdir(), 'plumwick-untrusted-'));
  const file = (name: string) => join(dir, name);
  writeFileSync(file('server.ext'), 'subjectAltName=IP:127.0.0.1,DNS:localhost\n');
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  await run('openssl', ['req', '-x509', ...ec, '-days', '1', '-subj', '/CN=Untrusted CA', '-keyout', file('ca.key'), '-out', file('ca.pem')]);
  await run('openssl', ['req', ...ec, '-subj', '/CN=127.0.0.1', '-keyout', file('server.key'), '-out', file('server.csr')]);
  await run('openssl', [
    'x509', '-req', '-in', file('server.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'), '-CAcreateserial',
    '-days', '1', '-extfile', file('server.ext'), '-out', file('server.pem'),
  ]);
  return { cert: readFileSync(file('server.pem')), key: readFileSync(file('server.key')) };
}

/**
 * A base64 signature (as `sign` answers) with its lines edited: 0 the
 * untrusted comment, 1 the signature line (algorithm, key id, signature),
 * 2 the trusted comment, 3 the global signature.
 */
export function editSignature(signature: string, edit: (lines: string[]) => void): string {
  const lines = Buffer.from(signature, 'base64').toString('utf8').split('\n');
  edit(lines);
  return Buffer.from(lines.join('\n')).toString('base64');
}

/** The signature line of `lines` with one byte of its key id changed. */
export function withOtherKeyId(signatureLine: string): string {
  const bytes = Buffer.from(signatureLine, 'base64');
  bytes[2] ^= 0x01;
  return bytes.toString('base64');
}

export interface TarEntry {
  path: string;
  type?: 'file' | 'directory' | 'symlink';
  content?: string;
  /** Symbolic links: where it points. */
  target?: string;
  mode?: number;
}

/** A gzip-compressed tar archive holding exactly the entries given, names untouched. */
export function tarGz(entries: TarEntry[]): Buffer {
  const blocks: Buffer[] = [];
  for (const entry of entries) {
    const type = entry.type ?? 'file';
    const content = Buffer.from(type === 'file' ? (entry.content ?? '') : '');
    const header = Buffer.alloc(512);
    const field = (offset: number, length: number, text: string) => header.write(text, offset, length, 'utf8');
    const octal = (offset: number, length: number, value: number) =>
      field(offset, length, value.toString(8).padStart(length - 1, '0') + '\0');
    field(0, 100, entry.path);
    octal(100, 8, entry.mode ?? (type === 'directory' ? 0o755 : 0o644));
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, content.length);
    octal(136, 12, Math.floor(Date.now() / 1000));
    field(156, 1, type === 'file' ? '0' : type === 'directory' ? '5' : '2');
    if (entry.target) field(157, 100, entry.target);
    field(257, 8, 'ustar\u000000');
    header.fill(' ', 148, 156);
    let sum = 0;
    for (const byte of header) sum += byte;
    field(148, 8, sum.toString(8).padStart(6, '0') + '\0 ');
    blocks.push(header, content, Buffer.alloc((512 - (content.length % 512)) % 512));
  }
  blocks.push(Buffer.alloc(1024));
  return gzipSync(Buffer.concat(blocks));
}

/** A package of the per-user installation that names itself `version`, with `program` as its program. */
export function packageOf(version: string, program = '#!/bin/sh\n'): Buffer {
  return tarGz([
    { path: 'bin/plumwick-pet', content: program, mode: 0o755 },
    { path: 'share/plumwick-pet/version', content: `${version}\n` },
  ]);
}

/** Copies the test build into `<folder>/plumwick-pet/bin/plumwick-pet`, as a per-user installation. */
export function installPerUser(): { installation: string; executable: string } {
  const installation = join(mkdtempSync(join(tmpdir(), 'plumwick-install-')), 'plumwick-pet');
  const executable = join(installation, 'bin', 'plumwick-pet');
  mkdirSync(join(installation, 'bin'), { recursive: true });
  copyFileSync(programPath, executable);
  chmodSync(executable, 0o755);
  return { installation, executable };
}

/** Every entry under `folder` by its relative path: its kind, mode and the SHA-256 of its content or link target. */
export function treeFingerprint(folder: string): Record<string, string> {
  const entries: Record<string, string> = {};
  for (const name of readdirSync(folder, { recursive: true, encoding: 'utf8' }).sort()) {
    const path = join(folder, name);
    const info = lstatSync(path);
    const content = info.isSymbolicLink() ? Buffer.from(readlinkSync(path)) : info.isFile() ? readFileSync(path) : Buffer.alloc(0);
    const kind = info.isSymbolicLink() ? 'link' : info.isDirectory() ? 'directory' : info.isFile() ? 'file' : 'other';
    entries[name] = `${kind} ${(info.mode & 0o7777).toString(8)} ${createHash('sha256').update(content).digest('hex')}`;
  }
  return entries;
}

export interface UpdaterReply {
  ok: boolean;
  value?: unknown;
  error?: string;
}

/**
 * Calls an updater built-in from the page the way the page's updater module
 * does, and answers the `updater-reply` event that carries its outcome, or
 * null when none came within `waitMs` (a successful install ends the program).
 */
export function updaterCall(
  page: PageDriver,
  name: 'updater:check' | 'updater:download_and_install',
  args: Record<string, unknown> = {},
  waitMs = 20_000,
): Promise<UpdaterReply | null> {
  return page.executeAsync<UpdaterReply | null>(
    `const [name, args, waitMs] = arguments;
     const host = window.__plumwickHost;
     const post = (kind, name, args) =>
       window.webkit.messageHandlers.plumwick.postMessage(JSON.stringify({ kind, name, args }));
     const request = 'e2e-' + Math.random().toString(36).slice(2);
     const reply = new Promise((resolve) => {
       const dispatch = host.dispatch;
       host.dispatch = (event, payload) => {
         const data = JSON.parse(payload);
         if (event === 'updater-reply' && data.request === request) {
           host.dispatch = dispatch;
           resolve(data);
         }
         return dispatch(event, payload);
       };
       setTimeout(() => resolve(null), waitMs);
     });
     await post('builtin', 'event:listen', { event: 'updater-reply' });
     await post('builtin', name, { ...args, request });
     return await reply;`,
    name,
    args,
    waitMs,
  );
}
