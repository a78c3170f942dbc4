import { describe, expect, it } from 'vitest';
import { bestPosition, menuOffset, panelOffset, startPosition } from './placement';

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
