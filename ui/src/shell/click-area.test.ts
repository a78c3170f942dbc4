import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStore } from 'zustand/vanilla';
import type { PetMode } from '../shared/stores/pet-state-store';
import { startClickArea, type ClickArea } from './click-area';
import type { ShellState } from './shell-store';

const HD = { width: 1920, height: 1080 };

function setUp(initial: { user: boolean; mode: PetMode }) {
  const shell = createStore<ShellState>(() => ({
    openPanel: null,
    rememberedPanel: 'tasks',
    managerTab: 'overview',
    position: { x: 1540, y: 390 },
    size: 'medium',
    opacity: 100,
    menu: null,
    menuSize: null,
    menuKeepClear: null,
    rendererFailed: false,
    dragging: false,
    heldBack: false,
  }));
  const signedIn = createStore<{ user: unknown }>(() => ({ user: initial.user ? { id: 'u1' } : null }));
  const pet = createStore<{ mode: PetMode }>(() => ({ mode: initial.mode }));
  const confirm = createStore<{ bubble: unknown }>(() => ({ bubble: null }));
  const sent: string[] = [];
  const saved: unknown[] = [];
  const frames: (() => void)[] = [];
  const area = startClickArea({
    shell,
    signedIn,
    pet,
    confirm,
    viewport: () => HD,
    ratio: () => 1,
    updateBounds: (b) => sent.push(`bounds ${b.x},${b.y},${b.w},${b.h}`),
    setPassthroughMode: (mode) => sent.push(`mode ${mode}`),
    savePosition: (p) => saved.push(p),
    timers: { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (h) => clearTimeout(h as number) },
    frames: { request: (f) => frames.push(f), cancel: () => frames.splice(0) },
  });
  const runFrame = () => frames.splice(0).forEach((f) => f());
  return { shell, signedIn, pet, confirm, sent, saved, area, runFrame };
}

describe('click area', () => {
  let area: ClickArea | undefined;
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    area?.stop();
    vi.useRealTimers();
  });

  it('lets the window take every click while nobody is signed in', () => {
    const t = setUp({ user: false, mode: 'full' });
    area = t.area;
    vi.advanceTimersByTime(5000);
    expect(t.sent).toEqual(['mode 0']);
  });

  it('in mini reports the bar, then mode 1, and no pet area', () => {
    const t = setUp({ user: true, mode: 'mini' });
    area = t.area;
    t.shell.setState({ openPanel: 'tasks' });
    expect(t.sent).toEqual(['bounds 1860,450,60,100', 'mode 1']);
  });

  it('in full reports the pet at once and sends mode 1 after 2000 ms', () => {
    const t = setUp({ user: true, mode: 'full' });
    area = t.area;
    expect(t.sent).toEqual(['bounds 1540,390,220,230']);
    expect(t.saved).toEqual([{ x: 1540, y: 390 }]);
    vi.advanceTimersByTime(1999);
    expect(t.sent).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(t.sent).toEqual(['bounds 1540,390,220,230', 'mode 1']);
  });

  it('cancels the delayed mode 1 when the mode changes first', () => {
    const t = setUp({ user: true, mode: 'full' });
    area = t.area;
    vi.advanceTimersByTime(1000);
    t.signedIn.setState({ user: null });
    vi.advanceTimersByTime(5000);
    expect(t.sent).toEqual(['bounds 1540,390,220,230', 'mode 0']);
  });

  it.each([
    ['a panel', { openPanel: 'tasks' }, 'bounds 1206,280,564,450'],
    ['the menu', { menu: { x: 10, y: 20 } }, 'bounds 1540,390,230,290'],
    ['a new size', { size: 'large' }, 'bounds 1540,390,280,290'],
  ] as const)('reports again when %s changes what the pet covers', (_name, change, expected) => {
    const t = setUp({ user: true, mode: 'full' });
    area = t.area;
    t.shell.setState({ opacity: 50, managerTab: 'tasks' });
    t.shell.setState(change as Partial<ShellState>);
    expect(t.sent).toEqual(['bounds 1540,390,220,230', expected]);
  });

  it('reports the confirm bubble as it appears', () => {
    const t = setUp({ user: true, mode: 'full' });
    area = t.area;
    t.confirm.setState({ bubble: { id: 'a' } });
    expect(t.sent.at(-1)).toBe('bounds 1500,263,310,357');
  });

  it('during a drag reports at most once per frame, with the last position', () => {
    const t = setUp({ user: true, mode: 'full' });
    area = t.area;
    t.shell.setState({ dragging: true });
    for (const x of [1500, 1400, 1300]) t.shell.setState({ position: { x, y: 390 } });
    expect(t.sent).toHaveLength(1);
    t.runFrame();
    t.shell.setState({ position: { x: 1200, y: 400 } });
    t.shell.setState({ dragging: false });
    t.runFrame();
    expect(t.sent).toEqual(['bounds 1540,390,220,230', 'bounds 1300,390,220,230', 'bounds 1200,400,220,230']);
    expect(t.saved.at(-1)).toEqual({ x: 1200, y: 400 });
  });

  it.each([
    ['full', ['bounds 1540,390,220,230', 'mode 2', 'bounds 1540,390,220,230']],
    ['mini', ['bounds 1860,450,60,100', 'mode 1', 'mode 2', 'bounds 1860,450,60,100', 'mode 1']],
  ] as const)('held back in %s: mode 2 and no reports, then the rule again', (mode, expected) => {
    const t = setUp({ user: true, mode });
    area = t.area;
    t.shell.setState({ heldBack: true });
    t.shell.setState({ position: { x: 100, y: 100 }, openPanel: 'tasks' });
    t.area.refresh();
    vi.advanceTimersByTime(5000);
    t.shell.setState({ position: { x: 1540, y: 390 }, openPanel: null });
    t.shell.setState({ heldBack: false });
    expect(t.sent).toEqual(expected);
    vi.advanceTimersByTime(2000);
    if (mode === 'full') expect(t.sent.at(-1)).toBe('mode 1');
  });

  it('reports again on refresh, in mini the bar alone', () => {
    const t = setUp({ user: true, mode: 'mini' });
    area = t.area;
    t.area.refresh();
    expect(t.sent).toEqual(['bounds 1860,450,60,100', 'mode 1', 'bounds 1860,450,60,100']);
  });
});
