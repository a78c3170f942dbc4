import { describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import { windowFacts } from '../harness/x11';

// Two monitors side by side: 1920 by 1080 at (0, 0) and 2560 by 1440 at (1920, 0).
describe('monitors', () => {
  const session = useSession({
    desktop: {
      monitors: [
        { width: 1920, height: 1080, x: 0, y: 0 },
        { width: 2560, height: 1440, x: 1920, y: 0 },
      ],
    },
  });
  const command = session.command;
  const placedAt = async (geometry: { x: number; y: number; width: number; height: number }) => {
    const id = await session.petWindowId();
    return waitFor(`the window at ${JSON.stringify(geometry)}`, async () => {
      const facts = await windowFacts(session.desktop, id);
      return facts.x === geometry.x && facts.y === geometry.y && facts.width === geometry.width &&
        facts.height === geometry.height
        ? facts
        : undefined;
    });
  };

  describe('at scale 1', () => {
    it('starts over the monitor at (0, 0)', async () => {
      await placedAt({ x: 0, y: 0, width: 1920, height: 1080 });
    });

    it('lists both monitors in system order', async () => {
      const monitors = await command('list_monitors');
      expect(monitors).toEqual([
        { index: 0, name: 'DUMMY0', width_phys: 1920, height_phys: 1080, width_css: 1920, height_css: 1080, scale_factor: 1, is_primary: true },
        { index: 1, name: 'DUMMY1', width_phys: 2560, height_phys: 1440, width_css: 2560, height_css: 1440, scale_factor: 1, is_primary: false },
      ]);
    });

    it('moves the window onto the second monitor and back, and ignores an index past the end', async () => {
      expect(await command('set_pet_to_monitor', { index: 1 })).toBe(true);
      await placedAt({ x: 1920, y: 0, width: 2560, height: 1440 });
      expect(await command('set_pet_to_monitor', { index: 2 })).toBeNull();
      await expect(command('set_pet_to_monitor', { index: -1 })).rejects.toThrow(/index.*set_pet_to_monitor/);
      await placedAt({ x: 1920, y: 0, width: 2560, height: 1440 });
      expect(await command('set_pet_to_monitor', { index: 0 })).toBe(true);
      await placedAt({ x: 0, y: 0, width: 1920, height: 1080 });
    });
  });

  describe('at scale 2', () => {
    it('reports physical pixels and the halved CSS size, and places by physical pixels', async () => {
      await session.startProgram({ env: { GDK_SCALE: '2' } });
      const monitors = await command<Array<Record<string, unknown>>>('list_monitors');
      expect(monitors.map(({ width_phys, height_phys, width_css, height_css, scale_factor }) => [width_phys, height_phys, width_css, height_css, scale_factor]))
        .toEqual([[1920, 1080, 960, 540, 2], [2560, 1440, 1280, 720, 2]]);
      expect(await command('set_pet_to_monitor', { index: 1 })).toBe(true);
      const id = await session.petWindowId();
      await waitFor('the window on the second monitor', async () => {
        const facts = await windowFacts(session.desktop, id);
        return facts.x === 1920 && facts.width === 2560 && facts.height === 1440;
      });
    });
  });
});
