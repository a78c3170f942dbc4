import { render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { disposeKeptStage } from './kept-stage';
import { PetRenderer } from './PetRenderer';
import type { PetStage, StageOptions } from './spine-stage';

// Each stage stands for a WebGL context: what the engine keeps of every one made.
const made = vi.hoisted(() => [] as { canvas: HTMLCanvasElement; options: StageOptions; shown: boolean[]; disposed: boolean }[]);

vi.mock('./spine-stage', () => ({
  createPetStage(canvas: HTMLCanvasElement, options: StageOptions): PetStage {
    const record = { canvas, options, shown: [] as boolean[], disposed: false };
    made.push(record);
    return {
      play: () => {},
      snapshot: () => ({ phase: record.disposed ? 'disposed' : 'running', animation: null, loop: false, trackTime: 0 }),
      setShown: (shown) => record.shown.push(shown),
      dispose: () => void (record.disposed = true),
    };
  },
}));

const animation = { follow: () => () => {} };
const mount = (edge: number, onReady = () => {}) => render(<PetRenderer width={edge} height={edge} animation={animation} onReady={onReady} />);
const shownCanvas = (view: ReturnType<typeof render>) => view.container.querySelector('canvas');

afterEach(() => {
  disposeKeptStage();
  made.length = 0;
});

describe('PetRenderer', () => {
  it('makes one canvas and stage for any number of returns at the same size, paused while away', async () => {
    for (let round = 0; round < 5; round++) {
      const view = mount(220);
      await waitFor(() => expect(shownCanvas(view)).not.toBeNull());
      expect(shownCanvas(view)).toBe(made[0]!.canvas);
      view.unmount();
      expect(made[0]!.canvas.isConnected).toBe(false);
    }
    expect(made).toHaveLength(1);
    expect(made[0]!.shown).toEqual([true, false, true, false, true, false, true, false, true, false]);
    expect(made[0]!.disposed).toBe(false);
  });

  it('makes a new canvas and stage for a new size and disposes the old', async () => {
    const first = mount(220);
    await waitFor(() => expect(made).toHaveLength(1));
    first.unmount();
    const second = mount(280);
    await waitFor(() => expect(shownCanvas(second)).not.toBeNull());
    expect(made.map((m) => [m.canvas.width, m.disposed])).toEqual([[220, true], [280, false]]);
  });

  it('tells the view that borrows the stage now of its readiness', async () => {
    const first = vi.fn();
    const second = vi.fn();
    const away = mount(220, first);
    await waitFor(() => expect(shownCanvas(away)).not.toBeNull());
    away.unmount();
    const view = mount(220, second);
    await waitFor(() => expect(shownCanvas(view)).not.toBeNull());
    made[0]!.options.onReady(['idle']);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith(['idle']);
  });
});
