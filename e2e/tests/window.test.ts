import { describe, expect, it } from 'vitest';
import { exitWithin, start, waitFor } from '../harness/processes';
import { programPath } from '../harness/program';
import { useSession } from '../harness/session';
import { windowFacts } from '../harness/x11';

describe('the pet window on a desktop with a window manager', () => {
  const session = useSession({ desktop: { windowManager: true, compositor: true, screen: '1600x900' } });

  it('covers the whole screen, above the others and out of the taskbar', async () => {
    const id = await session.petWindowId();
    const facts = await waitFor('the placed window', async () => {
      const f = await windowFacts(session.desktop, id);
      return f.width === 1600 ? f : null;
    });
    expect(facts).toMatchObject({ x: 0, y: 0, width: 1600, height: 900, mapped: true, depth: 32, title: 'Plumwick Pet' });
    expect(facts.states).toEqual(
      expect.arrayContaining(['_NET_WM_STATE_ABOVE', '_NET_WM_STATE_SKIP_TASKBAR', '_NET_WM_STATE_SKIP_PAGER']),
    );
  });

  it('shows the embedded page and answers its calls', async () => {
    expect(await session.page.url()).toBe('plumwick://pet/index.html');
    expect(await session.builtin('app:version')).toBe('0.8.6');
    expect(await session.builtin('app:identifier')).toBe('com.corvale.plumwick-pet');
    await expect(session.command('no_such_command')).rejects.toThrow(/unknown command/);
    await expect(session.builtin('window:close')).rejects.toThrow(/not allowed/);
    const malformed = 'return await window.webkit.messageHandlers.plumwick.postMessage("{not json");';
    await expect(session.page.executeAsync(malformed)).rejects.toThrow(/malformed call/);
  });

  it('serves the built files and answers 404 for others', async () => {
    const statuses = await session.page.executeAsync<number[]>(`
      const paths = ['/index.html', '/favicon.svg', '/icons.svg', '/missing.js'];
      return await Promise.all(paths.map((p) => fetch(p).then((r) => r.status)));`);
    expect(statuses).toEqual([200, 200, 200, 404]);
  });

  it('delivers host events the page listens to, including ones sent before it listened', async () => {
    const received = await session.page.executeAsync<unknown[]>(`
      const got = [];
      window.__plumwickHost.dispatch = ((original) => (name, payload) => { got.push([name, JSON.parse(payload)]); original(name, payload); })(window.__plumwickHost.dispatch);
      const call = (name, args) => window.webkit.messageHandlers.plumwick.postMessage(JSON.stringify({ kind: 'builtin', name, args }));
      await call('event:emit', { event: 'e2e-early', payload: { n: 1 } });
      await new Promise((r) => setTimeout(r, 200));
      const before = got.length;
      await call('event:listen', { event: 'e2e-early' });
      await new Promise((r) => setTimeout(r, 200));
      return [before, got];`);
    expect(received).toEqual([0, [['e2e-early', { n: 1 }]]]);
  });

  it('keeps the page from navigating away from its own origin', async () => {
    await session.page.execute(`location.href = 'file:///etc/hostname';`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    expect(await session.page.url()).toBe('plumwick://pet/index.html');
  });

  it('ends with exit code 0 when the window is closed', async () => {
    const id = await session.petWindowId();
    // The window manager's close key, as a person presses it, and once more, as a person
    // would, when a busy window manager had not yet given the window the keyboard.
    let exit: Awaited<ReturnType<typeof exitWithin>> = 'still running';
    for (let press = 1; press <= 2 && exit === 'still running'; press++) {
      // A window already on its way out may be gone before the second press.
      const pressed = session.xdotool('windowactivate', '--sync', id).then(() => session.xdotool('key', 'alt+F4'));
      await (press === 1 ? pressed : pressed.catch(() => undefined));
      exit = await exitWithin(session.program.exited, 10_000);
    }
    expect(exit).toEqual({ code: 0, signal: null });
  });
});

describe('local storage', () => {
  const session = useSession({ program: false });

  it('survives a restart of the program ended by a signal, as at logout', async () => {
    for (const round of [1, 2]) {
      await session.startProgram();
      const before = await session.page.execute<string | null>(`return localStorage.getItem('pet-e2e');`);
      await session.page.execute(`localStorage.setItem('pet-e2e', 'round ${round}');`);
      expect(before).toBe(round === 1 ? null : 'round 1');
    }
  });
});

describe('start-up failure', () => {
  it('ends non-zero with a message on standard error', async () => {
    const program = start(programPath, [], { env: { PATH: process.env.PATH, DISPLAY: ':9999', GDK_BACKEND: 'x11' } });
    const exit = await program.exited;
    expect(exit.code).not.toBe(0);
    expect(program.stderr()).toMatch(/Plumwick Pet: fatal: cannot open the X display/);
  });
});
