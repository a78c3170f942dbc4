import { appendFileSync, existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { programPath } from '../harness/program';
import { useSession } from '../harness/session';

describe('start at login through the page', () => {
  const session = useSession();
  const entry = () => join(session.desktop.env.XDG_CONFIG_HOME!, 'autostart', 'com.corvale.plumwick-pet.desktop');

  it('is off without an entry, and turning it off then fails with a message', async () => {
    expect(await session.builtin('autostart:is_enabled')).toBe(false);
    await expect(session.builtin('autostart:disable')).rejects.toThrow(/no autostart entry/);
  });

  it('writes an entry that starts this executable, and reads it back as on', async () => {
    expect(await session.builtin('autostart:enable')).toBeNull();
    const text = readFileSync(entry(), 'utf8');
    expect(text).toContain(`Exec="${programPath}"\n`);
    expect(text).toContain('Name=Plumwick Pet\n');
    expect(await session.builtin('autostart:is_enabled')).toBe(true);
  });

  it('reads a switch-off mark as off, and enabling again clears it', async () => {
    appendFileSync(entry(), 'Hidden=true\n');
    expect(await session.builtin('autostart:is_enabled')).toBe(false);
    await session.builtin('autostart:enable');
    expect(await session.builtin('autostart:is_enabled')).toBe(true);
    expect(readFileSync(entry(), 'utf8')).not.toContain('Hidden');
  });

  it('removes the entry when turned off', async () => {
    expect(await session.builtin('autostart:disable')).toBeNull();
    expect(existsSync(entry())).toBe(false);
    expect(await session.builtin('autostart:is_enabled')).toBe(false);
  });
});
