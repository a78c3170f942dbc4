import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { dirname, join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import {
  foreignKey,
  installPerUser,
  packageOf,
  sign,
  startUpdateServer,
  tarGz,
  updatePath,
  updaterCall,
  type UpdateServer,
} from '../harness/updater-fixture';

describe('self-update of a per-user installation', () => {
  const session = useSession({ program: false });
  let server: UpdateServer;
  let installed: { installation: string; executable: string };

  const offer = async (version: string, packagePath: string, signature: string) => {
    server.route(updatePath, {
      status: 200,
      body: JSON.stringify({
        version,
        notes: '新版本',
        pub_date: '2026-12-01T08:00:00Z',
        platforms: { 'linux-x86_64': { url: server.url(packagePath), signature } },
      }),
    });
    return updaterCall(session.page, 'updater:check');
  };
  const running = () => {
    const { child } = session.program.process;
    return child.exitCode === null && child.signalCode === null;
  };
  const installedProgram = () => readFileSync(installed.executable);
  const beside = () => readdirSync(dirname(installed.installation));

  beforeAll(async () => {
    server = await startUpdateServer();
    session.onTeardown(() => server.stop());
    installed = installPerUser();
    session.onTeardown(() => rmSync(dirname(installed.installation), { recursive: true, force: true }));
    await session.startProgram({ executable: installed.executable });
  });

  it('finds no update when the server answers 204 or offers the running version', async () => {
    server.route(updatePath, { status: 204 });
    expect(await updaterCall(session.page, 'updater:check')).toMatchObject({ ok: true, value: null });
    const same = await offer('0.8.6', '/same.tar.gz', await sign('same'));
    expect(same).toMatchObject({ ok: true, value: null });
  });

  it('asks the build-time endpoint for JSON whatever pet-api-url says', async () => {
    await session.page.execute("localStorage.setItem('pet-api-url', 'http://127.0.0.1:9/api');");
    server.requests.length = 0;
    server.route(updatePath, { status: 204 });
    expect(await updaterCall(session.page, 'updater:check')).toMatchObject({ ok: true, value: null });
    expect(server.requests.map((r) => r.path)).toEqual([updatePath]);
    expect(server.requests[0].headers.accept).toBe('application/json');
  });

  it('hands over a newer version with its manifest', async () => {
    const reply = await offer('0.8.7', '/p.tar.gz', await sign('p'));
    expect(reply).toMatchObject({
      ok: true,
      value: { currentVersion: '0.8.6', version: '0.8.7', date: '2026-12-01T08:00:00Z', body: '新版本' },
    });
  });

  it('asks nothing over plain http, whether offered or redirected there', async () => {
    let plainRequests = 0;
    const plain = createServer((_, response) => {
      plainRequests += 1;
      response.end('package');
    });
    await new Promise<void>((resolve) => plain.listen(0, '127.0.0.1', resolve));
    try {
      const httpUrl = `http://127.0.0.1:${(plain.address() as AddressInfo).port}/p.tar.gz`;
      const signature = await sign(packageOf('0.8.7'));
      server.route(updatePath, {
        status: 200,
        body: JSON.stringify({ version: '0.8.7', platforms: { 'linux-x86_64': { url: httpUrl, signature } } }),
      });
      const offered = await updaterCall(session.page, 'updater:check');
      expect(offered).toMatchObject({ ok: false, error: expect.stringContaining('not an https address') });

      server.route('/to-http.tar.gz', { status: 302, body: '', location: httpUrl });
      const found = await offer('0.8.7', '/to-http.tar.gz', signature);
      const id = (found?.value as { id: number }).id;
      const redirected = await updaterCall(session.page, 'updater:download_and_install', { id });
      expect(redirected?.ok).toBe(false);
      expect(plainRequests).toBe(0);
      expect(running()).toBe(true);
      expect(beside()).toEqual(['plumwick-pet']);
    } finally {
      plain.close();
    }
  });

  it.each([
    ['a download that fails', async () => ({ path: '/gone.tar.gz', signature: await sign('x') }), 'Download request failed with status: 404'],
    [
      'a tampered package',
      async () => {
        const good = tarGz([{ path: 'bin/plumwick-pet', content: '#!/bin/sh\n', mode: 0o755 }]);
        const signature = await sign(good);
        server.route('/tampered.tar.gz', { status: 200, body: Buffer.concat([good, Buffer.from('x')]) });
        return { path: '/tampered.tar.gz', signature };
      },
      'does not match the downloaded file',
    ],
    [
      'a signature from another key',
      async () => {
        const body = tarGz([{ path: 'bin/plumwick-pet', content: '#!/bin/sh\n', mode: 0o755 }]);
        server.route('/foreign.tar.gz', { status: 200, body });
        return { path: '/foreign.tar.gz', signature: await sign(body, await foreignKey()) };
      },
      'made with another key',
    ],
    [
      'a corrupt signature',
      async () => {
        server.route('/corrupt.tar.gz', { status: 200, body: 'package' });
        return { path: '/corrupt.tar.gz', signature: Buffer.from('untrusted comment: nothing\n').toString('base64') };
      },
      'not a minisign signature file',
    ],
    [
      'a correctly signed older release offered as 0.8.7',
      async () => {
        const body = packageOf('0.8.5');
        server.route('/replayed.tar.gz', { status: 200, body });
        return { path: '/replayed.tar.gz', signature: await sign(body) };
      },
      'the update holds version 0.8.5, not the version offered',
    ],
    [
      'a download cut short',
      async () => {
        const body = packageOf('0.8.7');
        server.route('/cut.tar.gz', { status: 200, body, cutShort: true });
        return { path: '/cut.tar.gz', signature: await sign(body) };
      },
      'Download failed',
    ],
    [
      'an archive whose entry leaves its folder',
      async () => {
        const body = tarGz([
          { path: 'bin/plumwick-pet', content: '#!/bin/sh\n', mode: 0o755 },
          { path: '../../escaped-by-update', content: 'outside' },
        ]);
        server.route('/traversal.tar.gz', { status: 200, body });
        return { path: '/traversal.tar.gz', signature: await sign(body) };
      },
      'leads out of the installation folder',
    ],
  ])('refuses %s, installs nothing and keeps running', async (_, prepare, error) => {
    const before = installedProgram();
    const { path, signature } = await prepare();
    const found = await offer('0.8.7', path, signature);
    const id = (found?.value as { id: number }).id;
    const reply = await updaterCall(session.page, 'updater:download_and_install', { id });
    expect(reply?.ok).toBe(false);
    expect(reply?.error).toContain(error);
    expect(running()).toBe(true);
    expect(installedProgram().equals(before)).toBe(true);
    expect(beside()).toEqual(['plumwick-pet']);
    expect(existsSync(join(dirname(installed.installation), '..', 'escaped-by-update'))).toBe(false);
    expect(await session.page.execute('return 1 + 1;')).toBe(2);
  });

  it('installs a signed package, ends with exit code 0 and starts the new version', async () => {
    const marker = join(session.desktop.home, 'new-version-started');
    const newProgram = `#!/bin/sh\necho "$0" > '${marker}'\n`;
    const body = tarGz([
      { path: 'bin/', type: 'directory' },
      { path: 'bin/plumwick-pet', content: newProgram, mode: 0o755 },
      { path: 'share/plumwick-pet/notes.txt', content: '0.8.7' },
      { path: 'share/plumwick-pet/version', content: '0.8.7\n' },
    ]);
    server.route('/plumwick-pet-0.8.7-linux-x86_64.tar.gz', { status: 200, body });
    const found = await offer('0.8.7', '/plumwick-pet-0.8.7-linux-x86_64.tar.gz', await sign(body));
    const id = (found?.value as { id: number }).id;

    // A successful install does not answer: the program ends.
    const answer = updaterCall(session.page, 'updater:download_and_install', { id }, 60_000).catch(() => null);
    expect(await session.program.exited).toEqual({ code: 0, signal: null });
    await waitFor('the new version to start', () => existsSync(marker) && readFileSync(marker, 'utf8').length > 0, 15_000);
    expect(readFileSync(marker, 'utf8').trim()).toBe(installed.executable);
    expect(readFileSync(installed.executable, 'utf8')).toBe(newProgram);
    expect(readFileSync(join(installed.installation, 'share/plumwick-pet/notes.txt'), 'utf8')).toBe('0.8.7');
    expect(beside()).toEqual(['plumwick-pet']);
    expect(await answer).toBeNull();
  });
});
