import { existsSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';
import { installPerUser, packageOf, sign, startUpdateServer, updatePath, type UpdateServer } from '../harness/updater-fixture';

// "检查更新" and "安装更新" in the settings panel, against the updater's HTTPS test server.
describe('update from the settings panel', () => {
  const session = useSession({ desktop: { windowManager: true, screen: '1920x1080' }, server: {}, program: false });
  let updates: UpdateServer;
  let installed: { installation: string; executable: string };
  let marker: string;

  const updateRow = () => session.page.execute<string>(`return document.querySelector('.settings-update')?.textContent ?? '';`);
  const clickUpdateButton = async () => {
    await waitForPage(session.page, '.settings-update button');
    await session.page.execute(`document.querySelector('.settings-update button').scrollIntoView({ block: 'center' });`);
    const box = await waitForPage(session.page, '.settings-update button');
    await session.xdotool('mousemove', String(Math.round(box.x + box.width / 2)), String(Math.round(box.y + box.height / 2)));
    await sleep(200);
    await session.xdotool('click', '1');
  };

  beforeAll(async () => {
    startSecretService(session.spawn);
    updates = await startUpdateServer();
    session.onTeardown(() => updates.stop());
    // Offered from the start, so the page's own check 15 s after it started finds it too.
    marker = join(session.desktop.home, 'new-version-started');
    const body = packageOf('0.8.7', `#!/bin/sh\necho "$0" > '${marker}'\n`);
    updates.route('/p-0.8.7.tar.gz', { status: 200, body });
    updates.route(updatePath, {
      status: 200,
      body: JSON.stringify({ version: '0.8.7', platforms: { 'linux-x86_64': { url: updates.url('/p-0.8.7.tar.gz'), signature: await sign(body) } } }),
    });
    installed = installPerUser();
    session.onTeardown(() => rmSync(dirname(installed.installation), { recursive: true, force: true }));
    await session.startProgram({ executable: installed.executable });
    await signIn(session.page, session.server);
  }, 90_000);

  it('offers a signed package, installs it, and the new version starts', async () => {
    // The page checks by itself 15 s after it started, and the host refuses a
    // second check (or an install, which checks first) while one runs: under
    // load the presses below fell on that check. Its offer, recorded as a notice,
    // says it has been answered.
    await waitFor(
      'the start-up check to offer v0.8.7',
      async () =>
        (await session.page.execute<boolean>(
          `return window.__plumwickPet.history.getState().entries.some((entry) => entry.text.includes('v0.8.7'));`,
        )) || undefined,
      60_000,
    );
    await session.builtin('event:emit', { event: 'tray-action', payload: 'settings' });
    await waitFor('the version', async () => (await updateRow()).includes('当前版本 v0.8.6') || undefined);
    await clickUpdateButton();
    await waitFor('the offer', async () => (await updateRow()).includes('v0.8.7 可用') || undefined);
    await clickUpdateButton();
    expect(await session.program.exited).toEqual({ code: 0, signal: null });
    await waitFor('the new version to start', () => existsSync(marker) && readFileSync(marker, 'utf8').length > 0, 15_000);
    expect(readFileSync(marker, 'utf8').trim()).toBe(installed.executable);
  });
});
