import { describe, expect, it } from 'vitest';
import { heldEstimate } from './estimate-value';

describe('held estimate', () => {
  it.each([
    ['45', 30],
    ['30', 30],
    ['', 0.5],
    ['   ', 0.5],
    ['abc', 0.5],
    ['0', 0.5],
    ['-3', 0.5],
    ['0.2', 0.5],
    ['1.25', 1.25],
    ['2.5', 2.5],
    ['3', 3],
  ])('%j gives %d', (typed, days) => {
    expect(heldEstimate(typed)).toBe(days);
  });
});
