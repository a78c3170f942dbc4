import { describe, expect, it } from 'vitest';
import { packRows } from './row-packing';

describe('row packing', () => {
  it.each<[string, [number, number][], number[], number]>([
    ['a bar that begins where the last one ends shares its row', [[0, 14.3], [14.3, 14.3]], [0, 0], 1],
    ['a bar at 13 shares a row whose right edge is 13.4', [[0, 13.4], [13, 10]], [0, 0], 1],
    ['a bar at 12.8 does not', [[0, 13.4], [12.8, 10]], [0, 1], 2],
    ['overlapping bars open rows, a later bar takes the first that fits', [[0, 50], [10, 20], [35, 10], [60, 5]], [0, 1, 1, 0], 2],
    ['bars are placed in order of their left edge, not of the list', [[50, 10], [0, 40], [20, 10]], [0, 0, 1], 2],
    ['equal left edges keep their order', [[10, 5], [10, 30], [10, 5]], [0, 1, 2], 3],
    ['no bars', [], [], 0],
  ])('%s', (_name, spans, rows, rowCount) => {
    expect(packRows(spans.map(([left, width]) => ({ left, width })))).toEqual({ rows, rowCount });
  });

  it('places every bar where a plain first-fit scan over the rows would', () => {
    let seed = 7;
    const random = () => ((seed = (seed * 48271) % 2147483647) / 2147483647);
    const spans = Array.from({ length: 600 }, () => ({ left: Math.floor(random() * 14) * (100 / 14), width: (Math.floor(random() * 5) + 1) * (100 / 14) }));
    const order = spans.map((_s, i) => i).sort((a, b) => spans[a].left - spans[b].left);
    const rights: number[] = [];
    const expected: number[] = [];
    for (const i of order) {
      let row = rights.findIndex((right) => right <= spans[i].left + 0.5);
      if (row === -1) row = rights.push(0) - 1;
      rights[row] = spans[i].left + spans[i].width;
      expected[i] = row;
    }
    expect(packRows(spans)).toEqual({ rows: expected, rowCount: rights.length });
  });
});
