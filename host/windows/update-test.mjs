// A whole update under Wine, run by run-wine-tests.sh after program-test.mjs
// (its trusted HTTPS server serves PLUMWICK_TEST_SERVED_FILES under /files/):
//
//   node update-test.mjs PROGRAM_DIR
//
// The test build, pointed at that server and at a signing key made here,
// finds a 0.8.7 setup program that holds the test build as its program,
// downloads and checks it, starts it and exits with 0; the setup program
// installs per user and starts the new copy, whose page connects.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { scratch, withTestBuild, withTimeout } from './wine-program.mjs';

const programDir = process.argv[2];
const here = dirname(fileURLToPath(import.meta.url));
const served = process.env.PLUMWICK_TEST_SERVED_FILES;
const trustedPort = (process.env.PLUMWICK_TEST_HTTPS_PORTS ?? '').split(' ')[0];

const wineText = (args) => execFileSync('wine', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
const registryValue = (key, value) => {
  try {
    return wineText(['reg', 'query', key, '/v', value]).match(/REG_SZ\s+(.*)$/m)?.[1]?.trim();
  } catch {
    return undefined;
  }
};
const uninstallKey = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.corvale.plumwick-pet';

// The 0.8.7 setup program, made by makensis from the same script as the
// shipped one, with the test build as the program it installs.
function setupProgram(version) {
  const files = join(scratch, `program-${version}`);
  mkdirSync(files);
  copyFileSync(join(programDir, 'plumwick-pet-test-engine.exe'), join(files, 'plumwick-pet.exe'));
  copyFileSync(join(programDir, 'WebView2Loader.dll'), join(files, 'WebView2Loader.dll'));
  const name = `plumwick-pet_${version}_x64-setup.exe`;
  execFileSync('makensis', ['-V2', `-DPROGRAM_DIR=${files}`, `-DVERSION=${version}`, `-DOUTFILE=${join(served, name)}`, join(here, 'installer.nsi')]);
  return name;
}

// A key pair of the test's own: the public key goes to the test build, the
// signature (base64 of minisign's signature file) into the manifest.
function signed(file) {
  const keys = join(scratch, 'keys');
  mkdirSync(keys);
  execFileSync('minisign', ['-G', '-W', '-p', join(keys, 'key.pub'), '-s', join(keys, 'key.sec')], { stdio: 'ignore' });
  execFileSync('minisign', ['-S', '-s', join(keys, 'key.sec'), '-m', file, '-x', join(keys, 'package.minisig'), '-t', 'Wine update test'], { stdio: 'ignore' });
  return {
    publicKey: readFileSync(join(keys, 'key.pub')).toString('base64'),
    signature: readFileSync(join(keys, 'package.minisig')).toString('base64'),
  };
}

// The updater's answers come as `updater-reply` events naming the request.
async function updaterCall(page, name, args = {}) {
  const request = `wine-${name}`;
  assert.equal((await page.call('builtin', name, { ...args, request })).ok, true, name);
  return page.next((m) => m.event === 'updater-reply' && m.payload?.request === request, `${name} answered`, 120000);
}

test('a signed 0.8.7 setup program: the old copy ends with 0 and the installed new copy starts', { skip: !served }, async () => {
  const setup = setupProgram('0.8.7');
  const { publicKey, signature } = signed(join(served, setup));
  writeFileSync(
    join(served, 'update-windows-x86_64-0.8.6.json'),
    JSON.stringify({ version: '0.8.7', notes: '新版本', pub_date: '2026-12-01T08:00:00Z', url: `https://localhost:${trustedPort}/files/${setup}`, signature }),
  );
  // The setup program warns, and waits for a click, when the WebView2 runtime
  // is not registered; the test build does not need it, so it is registered here.
  execFileSync('wine', ['reg', 'add', 'HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}', '/v', 'pv', '/d', '1.0.0.0', '/f'], { stdio: 'ignore' });

  const env = {
    // Wine checks a certificate's DNS names only: the server is reached as localhost.
    PLUMWICK_TEST_UPDATE_ENDPOINT: `https://localhost:${trustedPort}/files/update-{{target}}-{{arch}}-{{current_version}}.json`,
    PLUMWICK_TEST_UPDATE_KEY: publicKey,
  };
  await withTestBuild(programDir, 'update-old', async (old, page, { nextPage }) => {
    assert.equal((await page.call('builtin', 'event:listen', { event: 'updater-reply' })).ok, true);
    const offer = await updaterCall(page, 'updater:check');
    assert.equal(offer.payload.ok, true, JSON.stringify(offer.payload));
    assert.equal(offer.payload.value.version, '0.8.7');

    const installing = updaterCall(page, 'updater:download_and_install', { id: offer.payload.value.id }).then((m) => m.payload);
    const code = await withTimeout(Promise.race([old.exited, installing.then((answer) => `answered: ${JSON.stringify(answer)}`)]), 180000, 'the old copy ending');
    assert.equal(code, 0, old.output());

    // The new copy's page connects as the engine starts; its calls are answered
    // once the program's start-up is done, which the setup program's own exit slows.
    const newPage = await nextPage('the new copy', 180000);
    assert.equal((await newPage.call('builtin', 'app:version', {}, 120000)).ok, true);
    assert.equal(registryValue(uninstallKey, 'DisplayVersion'), '0.8.7');
    const installed = registryValue(uninstallKey, 'InstallLocation');
    assert.ok(existsSync(execFileSync('winepath', ['-u', `${installed}\\plumwick-pet.exe`], { encoding: 'utf8' }).trim()));

    execFileSync('wine', ['taskkill', '/im', 'plumwick-pet.exe'], { stdio: 'ignore' });
    execFileSync('wine', [`${installed}\\uninstall.exe`, '/S', `_?=${installed}`], { stdio: 'ignore' });
  }, env);
});
