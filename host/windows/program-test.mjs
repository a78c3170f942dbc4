// The whole Windows program under Wine, run by run-wine-tests.sh with
// WINEPREFIX and DISPLAY set and wineserver running:
//
//   node program-test.mjs PROGRAM_DIR [SETUP_PROGRAM]
//
// - the shipped program without WebView2Loader.dll, and with it but without
//   the runtime: each ends non-zero with a message naming what is missing;
// - the test build, whose stand-in engine plays the page over loopback: calls
//   and replies, `input-activity` from keys typed on the X display, the
//   shortcut held and missed, a second
//   copy that ends non-zero while the first runs on, a close request ending it with 0.
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { eventually, runWine, scratch, withTestBuild as withTestBuildIn, withTimeout } from './wine-program.mjs';

const programDir = process.argv[2];
const withTestBuild = (name, body) => withTestBuildIn(join(programDir, 'plumwick-pet-test-engine.exe'), name, body);

test('the shipped program names a missing loader and a missing runtime, and ends non-zero', async () => {
  const alone = mkdtempSync(join(scratch, 'alone-'));
  copyFileSync(join(programDir, 'plumwick-pet.exe'), join(alone, 'plumwick-pet.exe'));
  const withoutLoader = runWine(join(alone, 'plumwick-pet.exe'), { name: 'no-loader' });
  assert.notEqual(await withTimeout(withoutLoader.exited, 60000, 'program without loader'), 0);
  assert.match(withoutLoader.output(), /fatal: cannot load .*WebView2Loader\.dll/);

  const withoutRuntime = runWine(join(programDir, 'plumwick-pet.exe'), { name: 'no-runtime' });
  assert.notEqual(await withTimeout(withoutRuntime.exited, 60000, 'program without runtime'), 0);
  assert.match(withoutRuntime.output(), /fatal: the WebView2 runtime is not installed or cannot be started: .*\(0x80070002\)/);
});

test('the test build serves the page over its channel and ends with 0 when its window closes', () =>
  withTestBuild('first', exerciseTheProgram));

// The tray icon, clicked on the X display: Wine docks it in an XEMBED tray
// (trayer here). Wine passes a click-through window's clicks on only to its
// own windows, so the pet is made smaller to leave the tray uncovered. Its
// menu opens on a real right click; the items are chosen with the keys, as
// Wine's menus under Xvfb without a window manager take no pointer clicks.
test('left clicks on the tray icon toggle the pet, its menu hides the pet and quits, and the icon goes', () =>
  withTestBuild('tray', async (program, page) => {
    const trayer = spawn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'request', '--height', '32'], { stdio: 'ignore' });
    try {
      const visible = async () => (await page.call('builtin', 'window:is_visible')).value;
      const settle = () => new Promise((resolve) => setTimeout(resolve, 700));
      assert.equal((await page.call('builtin', 'window:set_size', { width: 800, height: 600 })).ok, true);
      assert.equal((await page.call('builtin', 'window:set_position', { x: 0, y: 200 })).ok, true);
      const icon = await dockedIcon();
      const click = (button) => execFileSync('xdotool', ['mousemove', String(icon.x), String(icon.y), 'click', String(button)]);

      assert.equal(await visible(), true);
      click(1);
      await settle();
      assert.equal(await visible(), false, 'a left click hides');
      click(2);
      await settle();
      assert.equal(await visible(), false, 'a middle click does nothing');
      click(1);
      await settle();
      assert.equal(await visible(), true, 'another left click shows');

      // From the bottom: 退出, a divider (a greyed text item, which the keys stop on), 隐藏宠物.
      const choose = async (upPresses) => {
        click(3);
        await eventually(menuIsOpen, 'the tray menu');
        // The menu takes keys once its loop runs, a moment after it is mapped.
        await settle();
        execFileSync('xdotool', ['key', '--delay', '100', ...Array(upPresses).fill('Up'), 'Return']);
      };
      await choose(3);
      for (let tries = 0; (await visible()) && tries < 20; tries++) await settle();
      assert.equal(await visible(), false, '隐藏宠物 hides the pet');
      assert.ok(!menuIsOpen(), 'the menu closes');
      await choose(1);
      assert.equal(await withTimeout(program.exited, 60000, 'exit after 退出'), 0);
      await eventually(() => !windowsOnDisplay().some(isDockedIcon), 'the icon leaving the tray');
    } finally {
      trayer.kill();
    }
  }));

// Every window on the display as `{name, program, nested, x, y, width, height}`
// (absolute position; `nested`: inside another program's window).
function windowsOnDisplay() {
  const listing = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  return [...listing.matchAll(/^(\s+)0x[0-9a-f]+ (?:"([^"]*)"|\(has no name\)): \(([^)]*)\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)/gm)].map(
    (m) => ({ name: m[2] ?? '', program: m[3], nested: m[1].length > 6, width: +m[4], height: +m[5], x: +m[8], y: +m[9] }),
  );
}

const isDockedIcon = (w) => w.nested && w.program.includes('explorer.exe') && w.width >= 16 && w.height >= 16;

const menuIsOpen = () =>
  windowsOnDisplay().some((w) => !w.nested && w.program.includes('plumwick-pet-test-engine') && w.height > 100 && w.width < 400);

// The centre of the icon Wine docked in the tray.
async function dockedIcon() {
  const icon = await eventually(
    () => windowsOnDisplay().find(isDockedIcon),
    'the tray icon',
  );
  return { x: icon.x + Math.floor(icon.width / 2), y: icon.y + Math.floor(icon.height / 2) };
}

async function exerciseTheProgram(first, page, { env }) {

  assert.deepEqual(await page.call('builtin', 'app:version'), { id: 1, ok: true, value: '0.8.6' });
  const monitors = await page.call('command', 'list_monitors');
  assert.equal(monitors.ok, true);
  assert.deepEqual(monitors.value[0], {
    index: 0, name: monitors.value[0].name, width_phys: 1920, height_phys: 1080,
    width_css: 1920, height_css: 1080, scale_factor: 1, is_primary: true,
  });
  assert.equal((await page.call('builtin', 'window:close')).ok, false);

  assert.equal((await page.call('builtin', 'event:listen', { event: 'input-activity' })).ok, true);
  execFileSync('xdotool', ['keydown', 'a']);
  const typing = await page.next((m) => m.event === 'input-activity', 'input-activity on key down');
  execFileSync('xdotool', ['keyup', 'a']);
  assert.equal(typing.payload.isTyping, true);
  const released = await page.next((m) => m.event === 'input-activity', 'input-activity on key up');
  assert.equal(released.payload.isTyping, false);

  // The shortcut, typed on the X display: the near misses do nothing, and
  // held for two seconds it toggles once (Wine 8 repeats the hot key while
  // it is held). Only one toggle can be seen: Wine hears keys only while one
  // of its windows has the keyboard, and the pet was that window.
  const visible = async () => (await page.call('builtin', 'window:is_visible')).value;
  const settle = () => new Promise((resolve) => setTimeout(resolve, 700));
  assert.equal(await visible(), true);
  for (const nearMiss of ['ctrl+p', 'ctrl+shift+alt+p']) {
    execFileSync('xdotool', ['key', nearMiss]);
    await settle();
    assert.equal(await visible(), true, nearMiss);
  }
  execFileSync('xdotool', ['keydown', 'ctrl+shift+p']);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  execFileSync('xdotool', ['keyup', 'ctrl+shift+p']);
  await settle();
  assert.equal(await visible(), false, 'a held shortcut toggles once');

  const second = runWine(join(programDir, 'plumwick-pet-test-engine.exe'), { env, name: 'second' });
  assert.notEqual(await withTimeout(second.exited, 60000, 'second copy'), 0);
  assert.match(second.output(), /fatal: cannot register the global shortcut Ctrl\+Shift\+P/);
  assert.equal((await page.call('builtin', 'app:version')).ok, true, 'the first copy runs on');

  // A close request (taskkill without /F sends WM_CLOSE to the program's windows), as
  // the system's close key would send it; the window does not intercept it.
  execFileSync('wine', ['taskkill', '/im', 'plumwick-pet-test-engine.exe'], { stdio: 'ignore' });
  const code = await withTimeout(first.exited, 60000, 'exit after the close request').catch((error) => {
    const windows = execFileSync('sh', ['-c', 'xdotool search --name Plumwick || true'], { encoding: 'utf8' });
    throw new Error(`${error.message}; windows named Plumwick: ${windows.trim() || 'none'}; output: ${first.output()}`);
  });
  assert.equal(code, 0);
}

// The setup program, when the build made one: silent install, a Run value
// as the autostart switch would write it, silent uninstall.
const installer = process.argv[3];
test('the setup program installs per user and its uninstaller removes the program, its entries and the Run value', { skip: !installer }, async () => {
  const wineText = (args) => execFileSync('wine', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  const localAppData = wineText(['cmd', '/c', 'echo %LOCALAPPDATA%']);
  const installDir = `${localAppData}\\Programs\\Plumwick Pet`;
  const unixDir = execFileSync('winepath', ['-u', installDir], { encoding: 'utf8' }).trim();
  const uninstallKey = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.corvale.plumwick-pet';
  const runKey = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run';
  const hasKey = (key, value) => {
    try {
      execFileSync('wine', ['reg', 'query', key, ...(value ? ['/v', value] : [])], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  };

  // Wine may hand back before the setup program or its uninstaller has finished: wait for the outcome.
  execFileSync('wine', [installer, '/S'], { stdio: 'ignore' });
  await eventually(() => hasKey(uninstallKey, 'UninstallString'), 'installation', 300);
  assert.ok(existsSync(join(unixDir, 'plumwick-pet.exe')));
  assert.ok(existsSync(join(unixDir, 'WebView2Loader.dll')));

  execFileSync('wine', ['reg', 'add', runKey, '/v', 'Plumwick Pet', '/d', `${installDir}\\plumwick-pet.exe `, '/f'], { stdio: 'ignore' });
  execFileSync('wine', [`${installDir}\\uninstall.exe`, '/S', `_?=${installDir}`], { stdio: 'ignore' });
  // The uninstaller's last step removes its own entry.
  await eventually(() => !hasKey(uninstallKey), 'uninstallation', 300);
  assert.ok(!existsSync(join(unixDir, 'plumwick-pet.exe')));
  assert.ok(!hasKey(runKey, 'Plumwick Pet'));
});
