import { describe, expect, it } from 'vitest';
import { bestPosition, menuBeside, menuOffset, panelOffset, startPosition } from './placement';

const HD = { width: 1920, height: 1080 };

describe('start position', () => {
  it.each([
    ['nothing saved, 1920 by 1080', null, HD, { x: 1540, y: 390 }],
    ['a saved position', { x: 40, y: -150 }, HD, { x: 40, y: -150 }],
    ['x 3200 on a 1920 window', { x: 3200, y: 100 }, HD, { x: 1540, y: 390 }],
    ['x -200 (the limit is exclusive)', { x: -200, y: 100 }, HD, { x: 1540, y: 390 }],
    ['y 2000 on a 1080 window', { x: 100, y: 2000 }, HD, { x: 1540, y: 390 }],
    ['x 3200 on a 3840 by 2160 window', { x: 3200, y: 2100 }, { width: 3840, height: 2160 }, { x: 3200, y: 2100 }],
    ['a window not yet sized', null, { width: 300, height: 0 }, { x: 1540, y: 390 }],
  ])('%s', (_name, saved, view, expected) => {
    expect(startPosition(saved, view)).toEqual(expected);
  });
});

describe('best position', () => {
  it.each([
    ['the upper quarter right of centre', HD, 220, { x: 1330, y: 270 }],
    ['room for a panel below wins over the quarter', { width: 1920, height: 900 }, 280, { x: 1300, y: 138 }],
    ['at least 60 from the top', { width: 800, height: 600 }, 220, { x: 490, y: 60 }],
  ])('%s', (_name, view, edge, expected) => {
    expect(bestPosition(view, edge)).toEqual(expected);
  });
});

describe('panel offset', () => {
  it.each([
    ['below, centred on the pet', { x: 800, y: 100 }, 220, { x: -50, y: 242 }],
    ['below, held 10 px from the left edge', { x: 0, y: 100 }, 220, { x: 10, y: 242 }],
    ['below, held 10 px from the right edge', { x: 1800, y: 100 }, 220, { x: -210, y: 242 }],
    ['above when below does not fit', { x: 800, y: 700 }, 220, { x: -50, y: -462 }],
    ['the default place on 1920 by 1080: left side', { x: 1540, y: 390 }, 220, { x: -334, y: -110 }],
    ['beside on the right when the pet is left of the middle', { x: 300, y: 390 }, 220, { x: 234, y: -110 }],
    ['left is tried second and taken when right does not fit', { x: 800, y: 390 }, 220, { x: 234, y: -110 }],
  ])('%s', (_name, pet, edge, expected) => {
    expect(panelOffset(pet, edge, HD)).toEqual(expected);
  });

  it.each([
    ['raised so the panel stays 10 px from the top', { x: 300, y: -50 }, { x: 174, y: 60 }],
    ['lowered so the panel stays 10 px from the bottom', { x: 300, y: 400 }, { x: 174, y: -290 }],
  ])('beside on a low window, %s', (_name, pet, expected) => {
    expect(panelOffset(pet, 160, { width: 1920, height: 560 })).toEqual(expected);
  });

  it('falls back to below when no side fits', () => {
    expect(panelOffset({ x: 200, y: 300 }, 220, { width: 700, height: 800 })).toEqual({ x: -50, y: 242 });
  });
});

describe('menu offset', () => {
  it.each([
    ['at the pointer', { x: 1600, y: 500 }, { x: 60, y: 110 }],
    ['shifted left near the right edge', { x: 1900, y: 500 }, { x: 220, y: 110 }],
    ['shifted up near the bottom edge', { x: 1600, y: 1000 }, { x: 60, y: 430 }],
  ])('%s', (_name, pointer, expected) => {
    expect(menuOffset(pointer, { x: 1540, y: 390 }, HD)).toEqual(expected);
  });
});

describe('menu opened by a key, beside the hit area and the mode bar', () => {
  // A medium pet's hit area and mode bar, relative to its top-left corner.
  const KEEP_CLEAR = { x: 37, y: 33, w: 146, h: 195 };
  it.each([
    ['right of them', { x: 1540, y: 390 }, HD, undefined, { x: 191, y: 33 }],
    ['left of them near the right edge', { x: 1700, y: 390 }, HD, undefined, { x: -131, y: 33 }],
    ['left of them when the measured menu is too wide for the right', { x: 1540, y: 390 }, HD, { w: 190, h: 340 }, { x: -161, y: 33 }],
    ['shifted down near the top edge', { x: 1540, y: -60 }, HD, undefined, { x: 191, y: 60 }],
    ['below them in a narrow window', { x: 90, y: 100 }, { width: 400, height: 900 }, undefined, { x: 30, y: 236 }],
    ['above them in a narrow window near the bottom', { x: 90, y: 330 }, { width: 400, height: 600 }, undefined, { x: 30, y: -235 }],
    ['at their centre, inside the window, where it fits nowhere', { x: 90, y: 90 }, { width: 400, height: 400 }, undefined, { x: 110, y: 50 }],
  ])('%s', (_name, pet, view, size, expected) => {
    expect(menuBeside(KEEP_CLEAR, pet, view, size)).toEqual(expected);
  });
});
