import { mkdirSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import { artifactsDir } from '../harness/artifacts';
import { run, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { signIn, startSecretService, waitForPage } from '../harness/signed-in-pet';

// What a person sees on the Wayland desktop: the signed-in pet, and its task
// panel, drawn over a native window through the layer surface's
// transparency. The pictures stay in artifacts/ for a person to look at.
describe('the layer surface as it looks', () => {
  const session = useSession({ desktop: { wayland: {} }, server: {}, program: false });
  const NATIVE_BLUE = [46, 115, 178]; // the native window's fill, 0.18/0.45/0.70

  const pixel = async (path: string, x: number, y: number) => {
    const text = await run('convert', [path, '-format', `%[fx:int(255*p{${x},${y}}.r)],%[fx:int(255*p{${x},${y}}.g)],%[fx:int(255*p{${x},${y}}.b)]`, 'info:']);
    return text.split(',').map(Number);
  };
  const near = (a: number[], b: number[]) => a.every((v, i) => Math.abs(v - b[i]) <= 2);
  const shoot = async (name: string) => {
    mkdirSync(artifactsDir, { recursive: true });
    const path = `${artifactsDir}/${name}.png`;
    await session.desktop.screenshot(path);
    return path;
  };
  const centre = (r: { x: number; y: number; width: number; height: number }) =>
    [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)] as const;

  beforeAll(async () => {
    await session.wayland.startNativeWindow();
    startSecretService(session.spawn);
    await session.startProgram();
    await signIn(session.page, session.server);
  }, 90_000);

  it('the pet draws over the native window, which shows around it', async () => {
    const pet = await waitForPage(session.page, '[data-testid="pet-hit-area"]');
    // Until the page has signed in, its sign-in card dims the whole output.
    await waitFor('the native window around the pet', async () => {
      const path = await shoot('wayland-pet-over-native-window');
      return near(await pixel(path, 20, 20), NATIVE_BLUE);
    }, 30_000);
    const path = await shoot('wayland-pet-over-native-window');
    expect(near(await pixel(path, ...centre(pet)), NATIVE_BLUE)).toBe(false);
  });

  it('the task panel opens over the native window', async () => {
    await session.builtin('event:emit', { event: 'tray-action', payload: 'tasks' });
    const panel = await waitForPage(session.page, '[data-testid="panel"]');
    await waitFor('the panel drawn', async () => {
      const path = await shoot('wayland-panel-open');
      return !near(await pixel(path, ...centre(panel)), NATIVE_BLUE);
    });
    const path = await shoot('wayland-panel-open');
    expect(near(await pixel(path, 20, 20), NATIVE_BLUE)).toBe(true);
  });
});
