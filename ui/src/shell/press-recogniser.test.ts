import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PressRecogniser } from './press-recogniser';

type Step =
  | ['press', number, number]
  | ['move', number, number, boolean?]
  | ['release']
  | ['cancel']
  | ['wait', number];

function run(steps: Step[], locked = false) {
  const seen: string[] = [];
  const recogniser = new PressRecogniser({
    isLocked: () => locked,
    dragStarted: () => seen.push('drag-start'),
    dragTo: ({ x, y }) => seen.push(`to ${x},${y}`),
    dragEnded: () => seen.push('drag-end'),
    singleClick: () => seen.push('click'),
    doubleClick: () => seen.push('double'),
  });
  const pet = { x: 100, y: 100 };
  for (const step of steps) {
    if (step[0] === 'press') recogniser.press({ x: step[1], y: step[2] }, pet);
    else if (step[0] === 'move') recogniser.move({ x: step[1], y: step[2] }, step[3] ?? true);
    else if (step[0] === 'release') recogniser.release();
    else if (step[0] === 'cancel') recogniser.cancel();
    else vi.advanceTimersByTime(step[1]);
  }
  return { seen, recogniser };
}

describe('press recogniser', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each<[string, Step[], string[], boolean?]>([
    ['a click says its line after 280 ms', [['press', 150, 150], ['release'], ['wait', 279]], []],
    ['a click that runs out is a single click', [['press', 150, 150], ['release'], ['wait', 280]], ['click']],
    [
      'two clicks 250 ms apart are one double click and no single click',
      [['press', 150, 150], ['release'], ['wait', 250], ['press', 150, 150], ['release'], ['wait', 1000]],
      ['double'],
    ],
    [
      'two clicks 300 ms apart are two single clicks',
      [['press', 150, 150], ['release'], ['wait', 300], ['press', 150, 150], ['release'], ['wait', 300]],
      ['click', 'click'],
    ],
    [
      'a third click starts a new pending click',
      [['press', 1, 1], ['release'], ['wait', 100], ['press', 1, 1], ['release'], ['wait', 100], ['press', 1, 1], ['release'], ['wait', 280]],
      ['double', 'click'],
    ],
    ['a move of 4 px is still a click', [['press', 150, 150], ['move', 154, 146], ['release'], ['wait', 280]], ['click']],
    [
      'a move of 5 px on one axis drags, following the pointer minus the press offset',
      [['press', 150, 150], ['move', 150, 155], ['move', 200, 180], ['release'], ['wait', 280]],
      ['drag-start', 'to 100,105', 'to 150,130', 'drag-end'],
    ],
    ['a locked pet moved 50 px counts as a click', [['press', 150, 150], ['move', 200, 150], ['release'], ['wait', 280]], ['click'], true],
    ['a move without a press does nothing', [['move', 300, 300]], []],
    [
      'lost capture ends a drag without a click',
      [['press', 150, 150], ['move', 170, 150], ['cancel'], ['move', 250, 250], ['release'], ['wait', 280]],
      ['drag-start', 'to 120,100', 'drag-end'],
    ],
    [
      'a move with no button down ends the press',
      [['press', 150, 150], ['move', 170, 150], ['move', 190, 150, false], ['move', 210, 150], ['release'], ['wait', 280]],
      ['drag-start', 'to 120,100', 'drag-end'],
    ],
    ['a cancelled press is no click', [['press', 150, 150], ['cancel'], ['release'], ['wait', 280]], []],
  ])('%s', (_name, steps, expected, locked) => {
    expect(run(steps, locked).seen).toEqual(expected);
  });

  it('reads the lock when the threshold is passed, not at the press', () => {
    let locked = false;
    const seen: string[] = [];
    const recogniser = new PressRecogniser({
      isLocked: () => locked,
      dragStarted: () => seen.push('drag-start'),
      dragTo: () => seen.push('to'),
      dragEnded: () => {},
      singleClick: () => {},
      doubleClick: () => {},
    });
    recogniser.press({ x: 0, y: 0 }, { x: 0, y: 0 });
    locked = true;
    recogniser.move({ x: 10, y: 0 }, true);
    locked = false;
    recogniser.move({ x: 20, y: 0 }, true);
    expect(seen).toEqual(['drag-start', 'to']);
  });
});
