import { describe, expect, it } from 'vitest';
import { clockChoices } from './quiet-choices';

describe('quiet-hour choices', () => {
  it.each([
    [720, 48, 720],
    [725, 49, 725],
  ])('for a stored %i list %i times, the stored one among them', (stored, length, listed) => {
    const choices = clockChoices(stored);
    expect(choices).toHaveLength(length);
    expect(choices).toContain(listed);
    expect([...choices].sort((a, b) => a - b)).toEqual(choices);
  });
});
