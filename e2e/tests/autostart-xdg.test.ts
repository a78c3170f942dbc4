import { appendFileSync, existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { screenshotOnFailure } from '../harness/artifacts';
import { startDesktop, type Desktop } from '../harness/desktop';
import { programPath, startProgram, type Program } from '../harness/program';
import { attachDriver, hostCall, type PageDriver } from '../harness/webdriver';

describe('start at login through the page', () => {
  let desktop: Desktop;
  let program: Program;
  let page: PageDriver;
  let entry: string;
  screenshotOnFailure(() => desktop);

  const builtin = <T>(name: string) => page.executeAsync<T>(hostCall('builtin', name));

  beforeAll(async () => {
    desktop = await startDesktop();
    entry = join(desktop.env.XDG_CONFIG_HOME!, 'autostart', 'com.corvale.plumwick-pet.desktop');
    program = await startProgram(desktop);
    page = await attachDriver(program);
  });
  afterAll(async () => {
    await page?.close();
    await program?.stop();
    await desktop?.stop();
  });

  it('is off without an entry, and turning it off then fails with a message', async () => {
    expect(await builtin('autostart:is_enabled')).toBe(false);
    await expect(builtin('autostart:disable')).rejects.toThrow(/no autostart entry/);
  });

  it('writes an entry that starts this executable, and reads it back as on', async () => {
    expect(await builtin('autostart:enable')).toBeNull();
    const text = readFileSync(entry, 'utf8');
    expect(text).toContain(`Exec="${programPath}"\n`);
    expect(text).toContain('Name=Plumwick Pet\n');
    expect(await builtin('autostart:is_enabled')).toBe(true);
  });

  it('reads a switch-off mark as off, and enabling again clears it', async () => {
    appendFileSync(entry, 'Hidden=true\n');
    expect(await builtin('autostart:is_enabled')).toBe(false);
    await builtin('autostart:enable');
    expect(await builtin('autostart:is_enabled')).toBe(true);
    expect(readFileSync(entry, 'utf8')).not.toContain('Hidden');
  });

  it('removes the entry when turned off', async () => {
    expect(await builtin('autostart:disable')).toBeNull();
    expect(existsSync(entry)).toBe(false);
    expect(await builtin('autostart:is_enabled')).toBe(false);
  });
});
