import { describe, expect, it } from 'vitest';
import { menuItemAfterKey, petKeyAction } from './pet-keys';

describe('keys on the focused pet', () => {
  it.each([
    ['Enter', false, { kind: 'toggle-panel' }],
    [' ', false, { kind: 'toggle-panel' }],
    ['ContextMenu', false, { kind: 'open-menu' }],
    ['F10', true, { kind: 'open-menu' }],
    ['F10', false, null],
    ['ArrowLeft', false, { kind: 'move', dx: -10, dy: 0 }],
    ['ArrowDown', false, { kind: 'move', dx: 0, dy: 10 }],
    ['ArrowUp', true, { kind: 'move', dx: 0, dy: -50 }],
    ['ArrowRight', true, { kind: 'move', dx: 50, dy: 0 }],
    ['a', false, null],
    ['Tab', false, null],
  ] as const)('%j (shift %s) asks for %j', (key, shift, action) => {
    expect(petKeyAction(key, shift)).toEqual(action);
  });
});

describe('keys in the context menu', () => {
  it.each([
    ['ArrowDown', 0, 1],
    ['ArrowDown', 9, 0],
    ['ArrowUp', 0, 9],
    ['ArrowUp', 5, 4],
    ['Home', 6, 0],
    ['End', 2, 9],
    ['Enter', 3, null],
  ] as const)('%s from item %i of ten goes to %s', (key, from, to) => {
    expect(menuItemAfterKey(key, from, 10)).toBe(to);
  });

  it('has nowhere to go in an empty menu', () => {
    expect(menuItemAfterKey('ArrowDown', 0, 0)).toBeNull();
  });
});
