import { beforeEach, describe, expect, it } from 'vitest';
import { createNoticeQueue } from '../../shared/stores/notice-queue';
import { createPetStateStore, type PetMood } from '../../shared/stores/pet-state-store';
import { createUserStore } from '../../shared/stores/user-store';
import { CLICK_LINES, clickLinesFor, pickClickLine } from './click-lines';
import { sayClickLine } from './say-click-line';

describe('click lines', () => {
  it.each<[PetMood, string | null, number]>([
    ['neutral', 'lead', 13],
    ['sleepy', 'boss', 8],
    ['happy', 'boss', 11],
    ['anxious', 'lead', 9],
    ['happy', null, 9],
    ['neutral', 'member', 11],
  ])('mood %s, level %s: %i lines', (mood, level, count) => {
    const lines = clickLinesFor(mood, level);
    expect(lines).toHaveLength(count);
    expect(lines.slice(0, CLICK_LINES[mood].length)).toEqual(CLICK_LINES[mood]);
  });

  it('adds the lead lines of the mood', () => {
    expect(clickLinesFor('neutral', 'lead').slice(-2)).toEqual(['看看组员负载吧~', '有新的提审等你确认~']);
  });

  it('picks every line with equal chance', () => {
    const lines = clickLinesFor('neutral', 'lead');
    const picked = lines.map((_, i) => pickClickLine(lines, () => (i + 0.5) / lines.length));
    expect(picked).toEqual(lines);
    expect(pickClickLine(lines, () => 0.999999)).toBe(lines[12]);
  });
});

describe('sayClickLine', () => {
  beforeEach(() => localStorage.clear());

  it("pushes one of the mood's lines as an info notice", () => {
    const pet = createPetStateStore();
    const user = createUserStore();
    const notices = createNoticeQueue();
    pet.getState().setMood('sleepy');
    user.getState().setUser({ id: 'u1', name: 'Ming', levelKey: 'boss' } as never);
    sayClickLine({ pet, user, notices }, () => 0.5);
    expect(notices.getState().current).toEqual({ id: 'n1', text: CLICK_LINES.sleepy[4], type: 'info' });
  });

  it('says nothing while the pet is held back, since a click line is chatter', () => {
    const notices = createNoticeQueue();
    notices.getState().setHeld(true);
    sayClickLine({ pet: createPetStateStore(), user: createUserStore(), notices }, () => 0.5);
    expect(notices.getState()).toMatchObject({ current: null, held: [] });
  });
});
