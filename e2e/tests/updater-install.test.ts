import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { dirname, join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import {
  clickUpdateButton,
  pressUpdateButton,
  readUpdateRow,
  recordUpdaterReplies,
  updaterReplies,
} from '../harness/settings-update-row';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import {
  editSignature,
  foreignKey,
  installPerUser,
  packageOf,
  sign,
  startUpdateServer,
  tarGz,
  treeFingerprint,
  untrustedCertificate,
  updatePath,
  updaterCall,
  withOtherKeyId,
  type Reply,
  type UpdateServer,
} from '../harness/updater-fixture';

type Outcome =
  | { kind: 'no update' }
  /** `reason`: what the host's reply says; the panel shows only that the check or the install failed. */
  | { kind: 'refused'; at: 'check' | 'install'; reason: string }
  | { kind: 'installs' };

interface Row {
  offer: string;
  /** Routes the package and answers the manifest the update endpoint gives. */
  prepare: () => Promise<Reply>;
  outcome: Outcome;
}

describe('self-update of a per-user installation', () => {
  const session = useSession({ server: {}, program: false });
  let server: UpdateServer;
  let untrusted: UpdateServer;
  let plainUrl: string;
  let plainRequests = 0;
  let installed: { installation: string; executable: string };
  let originalTree: Record<string, string>;
  let pid: number;

  const manifest = (version: string, url: string, signature: string): Reply => ({
    status: 200,
    body: JSON.stringify({
      version,
      notes: '新版本',
      pub_date: '2026-12-01T08:00:00Z',
      platforms: { 'linux-x86_64': { url, signature } },
    }),
  });
  /** Serves `body` at `path` and offers it as `version`, signed by `signature` (by default a good one). */
  const offerPackage = async (
    version: string,
    path: string,
    body: Buffer,
    signature?: string,
    on: UpdateServer = server,
  ): Promise<Reply> => {
    on.route(path, { status: 200, body });
    return manifest(version, on.url(path), signature ?? (await sign(body)));
  };
  const offer = async (version: string, path: string, signature: string) => {
    server.route(updatePath, manifest(version, server.url(path), signature));
    return updaterCall(session.page, 'updater:check');
  };
  const running = () => {
    const { child } = session.program.process;
    return child.exitCode === null && child.signalCode === null;
  };
  const beside = () => readdirSync(dirname(installed.installation));

  beforeAll(async () => {
    startSecretService(session.spawn);
    server = await startUpdateServer();
    session.onTeardown(() => server.stop());
    untrusted = await startUpdateServer(await untrustedCertificate(), 0);
    session.onTeardown(() => untrusted.stop());
    const plain = createServer((_, response) => {
      plainRequests += 1;
      response.end('package');
    });
    await new Promise<void>((resolve) => plain.listen(0, '127.0.0.1', resolve));
    session.onTeardown(() => plain.close());
    plainUrl = `http://127.0.0.1:${(plain.address() as AddressInfo).port}/p.tar.gz`;

    installed = installPerUser();
    session.onTeardown(() => rmSync(dirname(installed.installation), { recursive: true, force: true }));
    originalTree = treeFingerprint(installed.installation);
    // The start-up check asks the endpoint too; it finds nothing until a test offers something.
    server.route(updatePath, { status: 204 });
    pid = (await session.startProgram({ executable: installed.executable })).pid;
    await signIn(session.page, session.server);
    await recordUpdaterReplies(session.page);
    // The shell checks once, 15 s after the page started; a check of a test
    // at the same time would be answered "already running".
    await waitFor('the start-up update check', async () => (await updaterReplies(session.page)).length > 0, 60_000);
  }, 150_000);

  it('asks the build-time endpoint for JSON whatever pet-api-url says', async () => {
    const apiUrl = await session.page.execute<string>("return localStorage.getItem('pet-api-url');");
    await session.page.execute("localStorage.setItem('pet-api-url', 'http://127.0.0.1:9/api');");
    try {
      server.requests.length = 0;
      server.route(updatePath, { status: 204 });
      expect(await updaterCall(session.page, 'updater:check')).toMatchObject({ ok: true, value: null });
      expect(server.requests.map((r) => r.path)).toEqual([updatePath]);
      expect(server.requests[0].headers.accept).toBe('application/json');
    } finally {
      await session.page.execute("localStorage.setItem('pet-api-url', arguments[0]);", apiUrl);
    }
  });

  it('hands over a newer version with its manifest', async () => {
    const reply = await offer('0.8.7', '/p.tar.gz', await sign('p'));
    expect(reply).toMatchObject({
      ok: true,
      value: { currentVersion: '0.8.6', version: '0.8.7', date: '2026-12-01T08:00:00Z', body: '新版本' },
    });
  });

  const newProgramMarker = () => join(session.desktop.home, 'new-version-started');
  const rows: Row[] = [
    { offer: 'nothing (204)', prepare: async () => ({ status: 204 }), outcome: { kind: 'no update' } },
    { offer: '0.8.5', prepare: () => offerPackage('0.8.5', '/0.8.5.tar.gz', packageOf('0.8.5')), outcome: { kind: 'no update' } },
    { offer: '0.8.6', prepare: () => offerPackage('0.8.6', '/0.8.6.tar.gz', packageOf('0.8.6')), outcome: { kind: 'no update' } },
    {
      offer: '0.8.7 with a correctly signed 0.8.5 package',
      prepare: () => offerPackage('0.8.7', '/replayed.tar.gz', packageOf('0.8.5')),
      outcome: { kind: 'refused', at: 'install', reason: 'the update holds version 0.8.5, not the version offered' },
    },
    {
      offer: '0.8.7 with its url over http',
      prepare: async () => manifest('0.8.7', plainUrl, await sign(packageOf('0.8.7'))),
      outcome: { kind: 'refused', at: 'check', reason: 'not an https address' },
    },
    {
      offer: '0.8.7 from an https url redirecting to http',
      prepare: async () => {
        server.route('/to-http.tar.gz', { status: 302, body: '', location: plainUrl });
        return manifest('0.8.7', server.url('/to-http.tar.gz'), await sign(packageOf('0.8.7')));
      },
      outcome: { kind: 'refused', at: 'install', reason: 'Download failed: Protocol "http" not supported' },
    },
    {
      offer: '0.8.7 from a server whose certificate comes from an untrusted authority',
      prepare: () => offerPackage('0.8.7', '/untrusted.tar.gz', packageOf('0.8.7'), undefined, untrusted),
      outcome: { kind: 'refused', at: 'install', reason: 'Download failed: SSL certificate problem' },
    },
    {
      offer: '0.8.7 with a byte changed',
      prepare: async () => {
        const body = packageOf('0.8.7');
        const signature = await sign(body);
        body[body.length >> 1] ^= 0x01;
        return offerPackage('0.8.7', '/tampered.tar.gz', body, signature);
      },
      outcome: { kind: 'refused', at: 'install', reason: 'the signature does not match the downloaded file' },
    },
    {
      offer: '0.8.7 signed with another key',
      prepare: async () => {
        const body = packageOf('0.8.7');
        return offerPackage('0.8.7', '/foreign.tar.gz', body, await sign(body, await foreignKey()));
      },
      outcome: { kind: 'refused', at: 'install', reason: 'made with another key' },
    },
    {
      offer: '0.8.7 with the key id of its signature changed',
      prepare: async () => {
        const body = packageOf('0.8.7');
        const signature = editSignature(await sign(body), (lines) => (lines[1] = withOtherKeyId(lines[1])));
        return offerPackage('0.8.7', '/key-id.tar.gz', body, signature);
      },
      outcome: { kind: 'refused', at: 'install', reason: 'made with another key' },
    },
    {
      offer: '0.8.7 with its trusted comment changed',
      prepare: async () => {
        const body = packageOf('0.8.7');
        const signature = editSignature(await sign(body), (lines) => (lines[2] = 'trusted comment: timestamp:0\tfile:other'));
        return offerPackage('0.8.7', '/comment.tar.gz', body, signature);
      },
      outcome: { kind: 'refused', at: 'install', reason: "the signature's trusted comment has been altered" },
    },
    {
      offer: '0.8.7 with a corrupt signature',
      prepare: () =>
        offerPackage('0.8.7', '/corrupt.tar.gz', packageOf('0.8.7'), Buffer.from('untrusted comment: nothing\n').toString('base64')),
      outcome: { kind: 'refused', at: 'install', reason: 'not a minisign signature file' },
    },
    {
      offer: '0.8.7 with a download cut short',
      prepare: async () => {
        const body = packageOf('0.8.7');
        const reply = await offerPackage('0.8.7', '/cut.tar.gz', body);
        server.route('/cut.tar.gz', { status: 200, body, cutShort: true });
        return reply;
      },
      outcome: { kind: 'refused', at: 'install', reason: 'Download failed: transfer closed with' },
    },
    {
      offer: '0.8.7 at an address that answers 404',
      prepare: async () => manifest('0.8.7', server.url('/gone.tar.gz'), await sign(packageOf('0.8.7'))),
      outcome: { kind: 'refused', at: 'install', reason: 'Download request failed with status: 404' },
    },
    {
      offer: '0.8.7 in an archive whose entry leaves its folder',
      prepare: () =>
        offerPackage(
          '0.8.7',
          '/traversal.tar.gz',
          tarGz([
            { path: 'bin/plumwick-pet', content: '#!/bin/sh\n', mode: 0o755 },
            { path: 'share/plumwick-pet/version', content: '0.8.7\n' },
            { path: '../../escaped-by-update', content: 'outside' },
          ]),
        ),
      outcome: { kind: 'refused', at: 'install', reason: 'leads out of the installation folder' },
    },
    {
      offer: '0.8.7 correctly signed',
      prepare: () =>
        offerPackage(
          '0.8.7',
          '/plumwick-pet-0.8.7-linux-x86_64.tar.gz',
          tarGz([
            { path: 'bin/', type: 'directory' },
            { path: 'bin/plumwick-pet', content: `#!/bin/sh\necho "$0" > '${newProgramMarker()}'\n`, mode: 0o755 },
            { path: 'share/plumwick-pet/notes.txt', content: '0.8.7' },
            { path: 'share/plumwick-pet/version', content: '0.8.7\n' },
          ]),
        ),
      outcome: { kind: 'installs' },
    },
  ];

  // In order: the last row installs and ends the program.
  it.each(rows)('offered $offer, the settings panel: $outcome.kind', async ({ prepare, outcome }) => {
    server.route(updatePath, await prepare());
    server.requests.length = 0;
    await session.builtin('event:emit', { event: 'tray-action', payload: 'settings' });
    await waitForPage(session.page, '.settings-update button');

    const checked = await pressUpdateButton(session.page);
    if (outcome.kind === 'no update') {
      expect(checked.message).toBe('已是最新版本');
      expect(server.requests.map((r) => r.path)).toEqual([updatePath]);
    } else if (outcome.kind === 'refused' && outcome.at === 'check') {
      expect(checked.message).toBe('检查更新失败');
    } else {
      expect(checked.message).toBe('v0.8.7 可用');
    }

    if (outcome.kind === 'installs') {
      await clickUpdateButton(session.page);
      expect(await session.program.exited).toEqual({ code: 0, signal: null });
      const marker = newProgramMarker();
      await waitFor('the new version to start', () => existsSync(marker) && readFileSync(marker, 'utf8').length > 0, 15_000);
      expect(readFileSync(marker, 'utf8').trim()).toBe(installed.executable);
      expect(readFileSync(join(installed.installation, 'share/plumwick-pet/version'), 'utf8')).toBe('0.8.7\n');
      expect(beside()).toEqual(['plumwick-pet']);
      return;
    }

    if (outcome.kind === 'refused') {
      const shown = outcome.at === 'install' ? (await pressUpdateButton(session.page)).message : checked.message;
      expect(shown).toBe(outcome.at === 'install' ? '更新安装失败' : '检查更新失败');
      const last = (await updaterReplies(session.page)).at(-1);
      expect(last?.ok).toBe(false);
      expect(last?.error).toContain(outcome.reason);
    }
    // Nothing changed: the same process runs the same version from the same files.
    expect(running()).toBe(true);
    expect(session.program.pid).toBe(pid);
    expect(await session.builtin('app:version')).toBe('0.8.6');
    expect((await readUpdateRow(session.page))?.version).toBe('当前版本 v0.8.6');
    expect(treeFingerprint(installed.installation)).toEqual(originalTree);
    expect(beside()).toEqual(['plumwick-pet']);
    expect(existsSync(join(dirname(installed.installation), '..', 'escaped-by-update'))).toBe(false);
    expect(plainRequests).toBe(0);
  });
});
