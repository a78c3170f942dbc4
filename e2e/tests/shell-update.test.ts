import { existsSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import type { Program } from '../harness/program';
import { sleep, waitFor, type Started } from '../harness/processes';
import { signIn, startReferenceServer, startSecretService, waitForPage, type ReferenceServer } from '../harness/signed-in-pet';
import { installPerUser, sign, startProgramAt, startUpdateServer, tarGz, updatePath, type UpdateServer } from '../harness/updater-fixture';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';
import { xdotool } from '../harness/x11';

// "检查更新" and "安装更新" in the settings panel, against the updater's HTTPS test server.
describe('update from the settings panel', () => {
  let desktop: Desktop;
  let keyring: Started;
  let server: ReferenceServer;
  let updates: UpdateServer;
  let installed: { installation: string; executable: string };
  let program: Program;
  let page: PageDriver;
  screenshotOnFailure(() => desktop);

  const updateRow = () => page.execute<string>(`return document.querySelector('.settings-update')?.textContent ?? '';`);
  const clickUpdateButton = async () => {
    const box = await waitForPage(page, '.settings-update button');
    await xdotool(desktop, 'mousemove', String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + box.height / 2)));
    await sleep(200);
    await xdotool(desktop, 'click', '1');
  };

  beforeAll(async () => {
    desktop = await startDesktop({ windowManager: true, screen: '1920x1080' });
    keyring = startSecretService(desktop);
    [server, updates] = await Promise.all([startReferenceServer(), startUpdateServer()]);
    installed = installPerUser();
    program = await startProgramAt(desktop, installed.executable);
    page = await attachDriver(program);
    await signIn(page, server);
  }, 90_000);
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await updates?.stop();
    await server?.stop();
    await keyring?.stop();
    await desktop?.stop();
    if (installed) rmSync(dirname(installed.installation), { recursive: true, force: true });
  });

  it('offers a signed package, installs it, and the new version starts', async () => {
    const marker = join(desktop.home, 'new-version-started');
    const body = tarGz([
      { path: 'bin/', type: 'directory' },
      { path: 'bin/plumwick-pet', content: `#!/bin/sh\necho "$0" > '${marker}'\n`, mode: 0o755 },
    ]);
    updates.route('/p-0.8.7.tar.gz', { status: 200, body });
    updates.route(updatePath, {
      status: 200,
      body: JSON.stringify({ version: '0.8.7', platforms: { 'linux-x86_64': { url: updates.url('/p-0.8.7.tar.gz'), signature: await sign(body) } } }),
    });
    await page.executeAsync(hostCall('builtin', 'event:emit', { event: 'tray-action', payload: 'settings' }));
    await waitFor('the version', async () => (await updateRow()).includes('当前版本 v0.8.6') || undefined);
    await clickUpdateButton();
    await waitFor('the offer', async () => (await updateRow()).includes('v0.8.7 可用') || undefined);
    await clickUpdateButton();
    expect(await program.exited).toEqual({ code: 0, signal: null });
    await waitFor('the new version to start', () => existsSync(marker) && readFileSync(marker, 'utf8').length > 0, 15_000);
    expect(readFileSync(marker, 'utf8').trim()).toBe(installed.executable);
  });
});
