import { describe, expect, it } from 'vitest';
import { startFakeShortcutPortal, type FakeShortcutPortal } from '../harness/fake-shortcut-portal';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';

// On sway, which offers the layer shell but no desktop portal, Ctrl+Shift+P
// can only come from a portal: here a stand-in on the session bus that
// answers as the user would and plays the presses.
describe('the shortcut through the desktop portal on Wayland', () => {
  const session = useSession({ desktop: { wayland: {} }, program: false });
  let portal: FakeShortcutPortal | undefined;
  const isVisible = () => session.builtin<boolean>('window:is_visible', { label: 'pet' });
  const saidLine = (text: string) => waitFor(`"${text}" on standard error`, () => session.program.process.stderr().includes(text), 30_000);

  it('is unavailable without a portal, is bound when one appears, and then toggles the pet', async () => {
    await session.startProgram();
    await saidLine("the shortcut Ctrl+Shift+P is unavailable on this desktop; the tray's show/hide still works");
    // No panel hosts the status item here, and no X tray icon can stand in on a Wayland display.
    expect(session.program.process.stderr()).not.toContain('CRITICAL');

    portal = await startFakeShortcutPortal(session.desktop);
    session.onTeardown(() => portal?.close());
    await saidLine('the shortcut Ctrl+Shift+P is bound through the desktop portal (Ctrl+Shift+P)');
    expect(portal.asked).toEqual([[{ id: 'Ctrl+Shift+P', description: '显示或隐藏宠物', preferredTrigger: 'CTRL+SHIFT+p' }]]);

    expect(await isVisible()).toBe(true);
    portal.press('Ctrl+Shift+P');
    await waitFor('the pet hidden', async () => (await isVisible()) === false);
    portal.press('Ctrl+Shift+P');
    await waitFor('the pet shown again', async () => (await isVisible()) === true);
  });

  it('says when the user refuses the shortcut, and runs on', async () => {
    portal!.answer = 'refuse';
    await session.startProgram();
    await saidLine("the shortcut Ctrl+Shift+P was refused on this desktop; the tray's show/hide still works");
    const stderr = session.program.process.stderr();
    expect(stderr).not.toContain('unavailable on this desktop');
    expect(stderr).not.toContain('bound through');
    expect(await isVisible()).toBe(true);
  });
});
