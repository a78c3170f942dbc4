import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createPetStateStore } from './pet-state-store';
import { createUserStore } from './user-store';

const alice = { id: 'u1', name: 'Alice', levelKey: null, isActive: true };

describe('saved stores', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.restoreAllMocks());

  it('writes pet-state only when its text changes, however often the other fields do', () => {
    const store = createPetStateStore();
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    for (let i = 0; i < 50; i++) {
      store.getState().setInput(i % 2 === 0, i % 3 === 0, i);
      store.getState().setAnim(i % 2 === 0 ? 'typing' : 'idle');
      store.getState().setMood(i % 2 === 0 ? 'happy' : 'neutral');
    }
    expect(setItem).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('pet-state')).toBe('{"state":{"mode":"mini"},"version":0}');
    store.getState().setMode('full');
    store.getState().setAnim('click');
    expect(setItem).toHaveBeenCalledTimes(2);
    expect(localStorage.getItem('pet-state')).toBe('{"state":{"mode":"full"},"version":0}');
  });

  it('writes pet-state again when another page changed the stored record', () => {
    const store = createPetStateStore();
    store.getState().setMode('full');
    localStorage.setItem('pet-state', '{"state":{"mode":"mini"},"version":0}');
    store.getState().setAnim('typing');
    expect(localStorage.getItem('pet-state')).toBe('{"state":{"mode":"full"},"version":0}');
  });

  it('saves the user record and null after clear', () => {
    const store = createUserStore();
    store.getState().setUser(alice);
    expect(localStorage.getItem('pet-user')).toBe(
      '{"state":{"user":{"id":"u1","name":"Alice","levelKey":null,"isActive":true}},"version":0}',
    );
    store.getState().clear();
    expect(localStorage.getItem('pet-user')).toBe('{"state":{"user":null},"version":0}');
  });

  it.each([
    ['absent', null, 'mini'],
    ['saved full', '{"state":{"mode":"full"},"version":0}', 'full'],
    ['unknown mode', '{"state":{"mode":"bogus"},"version":0}', 'mini'],
    ['mode of another type', '{"state":{"mode":1},"version":0}', 'mini'],
    ['another version', '{"state":{"mode":"full"},"version":1}', 'mini'],
    ['version that is not a number', '{"state":{"mode":"full"},"version":"1"}', 'full'],
    ['broken JSON', '{"state":{"mode":"full"', 'mini'],
    ['JSON that is not an object', '"full"', 'mini'],
    ['state that is not an object', '{"state":["full"],"version":0}', 'mini'],
  ])('restores mode from %s', (_case, saved, mode) => {
    if (saved !== null) localStorage.setItem('pet-state', saved);
    const store = createPetStateStore();
    expect(store.getState()).toMatchObject({ mode, anim: 'idle', mood: 'neutral', idleSeconds: 0 });
  });

  it('restores only the saved fields and keeps the defaults of the others', () => {
    localStorage.setItem('pet-state', '{"state":{"mode":"full","anim":"happy","mood":"sleepy"},"version":0}');
    expect(createPetStateStore().getState()).toMatchObject({ mode: 'full', anim: 'idle', mood: 'neutral' });
  });

  it.each([
    ['a full record', { user: alice }, alice],
    ['null', { user: null }, null],
    ['a text', { user: 'alice' }, null],
    ['a record without id', { user: { name: 'Alice' } }, null],
  ])('restores the user from %s', (_case, state, user) => {
    localStorage.setItem('pet-user', JSON.stringify({ state, version: 0 }));
    expect(createUserStore().getState().user).toEqual(user);
  });

  it('works in memory when local storage cannot be opened', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const store = createPetStateStore();
    expect(store.getState().mode).toBe('mini');
    store.getState().setMode('full');
    expect(store.getState().mode).toBe('full');
  });
});
