// A whole update under Wine, run by run-wine-tests.sh after program-test.mjs
// (its trusted HTTPS server serves PLUMWICK_TEST_SERVED_FILES under /files/):
//
//   node update-test.mjs PROGRAM_DIR
//
// A 0.8.6 setup program installs the test build per user. The installed
// copy, pointed at that server and at a signing key made here, finds a 0.8.7
// setup program that holds the test build as its program, downloads and
// checks it, starts it and exits with 0; the setup program waits for the old
// copy to let go of its files, installs over it and starts the new copy,
// whose page connects and is answered.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { eventually, scratch, withTestBuild, withTimeout } from './wine-program.mjs';

const programDir = process.argv[2];
const here = dirname(fileURLToPath(import.meta.url));
const served = process.env.PLUMWICK_TEST_SERVED_FILES;
const trustedPort = (process.env.PLUMWICK_TEST_HTTPS_PORTS ?? '').split(' ')[0];

const uninstallKey = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.corvale.plumwick-pet';
// The installation's text values in its uninstall key, read by one `reg`
// (each Wine program started costs seconds under load); {} without one.
function installation() {
  try {
    const listing = execFileSync('wine', ['reg', 'query', uninstallKey], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return Object.fromEntries([...listing.matchAll(/^\s+(\w+)\s+REG_SZ\s+(.*?)\s*$/gm)].map((m) => [m[1], m[2]]));
  } catch {
    return {};
  }
}

// A setup program made by makensis from the same script as the shipped one,
// with the test build as the program it installs, written into `folder`.
function setupProgram(version, folder) {
  const files = join(scratch, `program-${version}`);
  mkdirSync(files);
  copyFileSync(join(programDir, 'plumwick-pet-test-engine.exe'), join(files, 'plumwick-pet.exe'));
  copyFileSync(join(programDir, 'WebView2Loader.dll'), join(files, 'WebView2Loader.dll'));
  const name = `plumwick-pet_${version}_x64-setup.exe`;
  // zlib instead of the shipped lzma: a fifth of the CPU time, and the update,
  // not the compression, is what this test is about.
  execFileSync('makensis', ['-V2', '-XSetCompressor /FINAL zlib', `-DPROGRAM_DIR=${files}`, `-DVERSION=${version}`, `-DOUTFILE=${join(folder, name)}`, join(here, 'installer.nsi')]);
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

test('an installed 0.8.6 takes a signed 0.8.7 setup program: the old copy ends with 0 and the new copy answers', { skip: !served }, async () => {
  // The setup program warns, and waits for a click, when the WebView2 runtime
  // is not registered; the test build does not need it, so it is registered here.
  execFileSync('wine', ['reg', 'add', 'HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}', '/v', 'pv', '/d', '1.0.0.0', '/f'], { stdio: 'ignore' });
  // The copy being updated is an installed one: the new setup program knows
  // it has ended when its program file is free, and only then starts the new
  // copy, which would find the old one's shortcut still held otherwise.
  execFileSync('wine', [join(scratch, setupProgram('0.8.6', scratch)), '/S'], { stdio: 'ignore' });
  // Wine may hand back before the setup program has finished.
  const first = await eventually(() => {
    const found = installation();
    return found.DisplayVersion === '0.8.6' && found;
  }, 'the 0.8.6 installation', 600);
  const installed = first.InstallLocation;

  const setup = setupProgram('0.8.7', served);
  const { publicKey, signature } = signed(join(served, setup));
  writeFileSync(
    join(served, 'update-windows-x86_64-0.8.6.json'),
    JSON.stringify({ version: '0.8.7', notes: '新版本', pub_date: '2026-12-01T08:00:00Z', url: `https://localhost:${trustedPort}/files/${setup}`, signature }),
  );

  const env = {
    // Wine checks a certificate's DNS names only: the server is reached as localhost.
    PLUMWICK_TEST_UPDATE_ENDPOINT: `https://localhost:${trustedPort}/files/update-{{target}}-{{arch}}-{{current_version}}.json`,
    PLUMWICK_TEST_UPDATE_KEY: publicKey,
  };
  // Wine takes the program's path in the installation's own form.
  await withTestBuild(`${installed}\\plumwick-pet.exe`, 'update-old', async (old, page, { nextPage }) => {
    assert.equal((await page.call('builtin', 'event:listen', { event: 'updater-reply' })).ok, true);
    const offer = await updaterCall(page, 'updater:check');
    assert.equal(offer.payload.ok, true, JSON.stringify(offer.payload));
    assert.equal(offer.payload.value.version, '0.8.7');

    // The old copy answers only when the update failed; otherwise it ends, closing its page.
    const answer = await updaterCall(page, 'updater:download_and_install', { id: offer.payload.value.id }).then((m) => m.payload, () => undefined);
    assert.equal(answer, undefined, `the old copy answered instead of ending: ${JSON.stringify(answer)}`);
    assert.equal(await withTimeout(old.exited, 60000, 'the old copy ending'), 0, old.output());

    const newPage = await nextPage('the new copy', 180000);
    assert.equal((await newPage.call('builtin', 'app:version', {}, 120000)).ok, true);
    // The update replaced the installation in its place: only the version changed.
    assert.deepEqual(installation(), { ...first, DisplayVersion: '0.8.7' });

    execFileSync('wine', ['taskkill', '/im', 'plumwick-pet.exe'], { stdio: 'ignore' });
    await eventually(() => newPage.closed, 'the new copy ending', 600);
    execFileSync('wine', [`${installed}\\uninstall.exe`, '/S', `_?=${installed}`], { stdio: 'ignore' });
  }, env);
});
