import { describe, expect, it } from 'vitest';
import { miniBarPlace, miniBarReport, petAreaReport, type PetAreaInput } from './pet-area';

const plain: PetAreaInput = { pet: { x: 100, y: 200 }, petEdge: 220, panel: null, menu: null, confirmShown: false, viewportWidth: 1920, ratio: 1 };

describe('pet-area report', () => {
  it.each<[string, Partial<PetAreaInput>, object]>([
    ['nothing else shown at ratio 1.5', { ratio: 1.5 }, { x: 150, y: 300, w: 330, h: 345 }],
    ['an unknown ratio counts as 1', { ratio: NaN }, { x: 100, y: 200, w: 220, h: 230 }],
    ['a pet above the top edge is clamped to 0 but keeps its height', { pet: { x: 100, y: -50 } }, { x: 100, y: 0, w: 220, h: 230 }],
    [
      'a panel beside on the left',
      { pet: { x: 1540, y: 390 }, panel: { x: -334, y: -110 } },
      { x: 1206, y: 280, w: 564, h: 450 },
    ],
    ['a panel below', { panel: { x: -50, y: 242 } }, { x: 50, y: 200, w: 330, h: 692 }],
    ['the menu at the pointer', { menu: { x: 150, y: 100 } }, { x: 100, y: 200, w: 320, h: 370 }],
    ['the menu at its measured size', { menu: { x: 150, y: 100 }, menuSize: { w: 140, h: 400 } }, { x: 100, y: 200, w: 300, h: 510 }],
    ['a confirm bubble alone', { confirmShown: true }, { x: 60, y: 73, w: 310, h: 357 }],
    ['a confirm bubble over a pet at the right edge stays 10 px inside', { confirmShown: true, pet: { x: 1700, y: 200 } }, { x: 1610, y: 73, w: 320, h: 357 }],
    ['a confirm bubble over a pet at the left edge stays 10 px inside', { confirmShown: true, pet: { x: 0, y: 200 } }, { x: 0, y: 73, w: 320, h: 357 }],
    [
      'a confirm bubble with a panel below',
      { confirmShown: true, panel: { x: -50, y: 242 } },
      { x: 50, y: 73, w: 330, h: 819 },
    ],
    [
      'a menu beside an open panel counts too',
      { panel: { x: -50, y: 242 }, menu: { x: 300, y: 100 } },
      { x: 50, y: 200, w: 520, h: 692 },
    ],
    [
      'a panel left of the window: left is clamped to 0, the width keeps the unclamped edge',
      { pet: { x: 20, y: 390 }, panel: { x: -334, y: -110 } },
      { x: 0, y: 280, w: 564, h: 450 },
    ],
  ])('%s', (_name, change, expected) => {
    expect(petAreaReport({ ...plain, ...change })).toEqual(expected);
  });
});

describe('mini bar', () => {
  const HD = { width: 1920, height: 1080 };
  it.each([
    ['the default place: right, centre 500', { x: 1540, y: 390 }, 1, 'right', 500, { x: 1860, y: 450, w: 60, h: 100 }],
    ['mid screen on the left at ratio 2', { x: 100, y: 300 }, 2, 'left', 410, { x: 0, y: 720, w: 120, h: 200 }],
    ['at the bottom the rectangle stays on the bar', { x: 1540, y: 900 }, 1, 'right', 1010, { x: 1860, y: 960, w: 60, h: 100 }],
    ['below the bottom edge', { x: 1540, y: 2000 }, 1, 'right', 1020, { x: 1860, y: 970, w: 60, h: 100 }],
    ['above the top edge', { x: 10, y: -300 }, 1, 'left', 60, { x: 0, y: 10, w: 60, h: 100 }],
  ] as const)('%s', (_name, pet, ratio, side, centreY, report) => {
    const place = miniBarPlace(pet, 220, HD);
    expect(place).toEqual({ side, centreY });
    expect(miniBarReport(place, HD, ratio)).toEqual(report);
  });
});
