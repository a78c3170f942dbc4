import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestHost, type TestHost } from '../../shared/host/test-host';
import { createPetStateStore } from '../../shared/stores/pet-state-store';
import { createTaskStore } from '../../shared/stores/task-store';
import { CHANNEL_WAIT_MS } from '../../shared/host/call-host';
import { startPetBehaviour } from './start-pet-behaviour';

const quiet = (idleSeconds: number) => ({ isTyping: false, isClicking: false, idleSeconds });

let host: TestHost | null = null;
let stop = () => {};
let pet: ReturnType<typeof createPetStateStore>;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  pet = createPetStateStore();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  stop();
  host?.uninstall();
  host = null;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

async function start() {
  stop = startPetBehaviour({ pet, tasks: createTaskStore() });
  await vi.advanceTimersByTimeAsync(0);
}

describe('pet behaviour inside the host', () => {
  beforeEach(() => {
    host = installTestHost({ get_input_activity: quiet(400) });
  });

  it('listens for input events and follows them', async () => {
    await start();
    expect(host!.callsOf('event:listen')).toEqual([{ kind: 'builtin', name: 'event:listen', args: { event: 'input-activity' } }]);
    expect(console.log).toHaveBeenCalledWith('input monitor connected');
    host!.emit('input-activity', { isTyping: true, isClicking: false, idleSeconds: 0 });
    expect(pet.getState()).toMatchObject({ anim: 'typing', isTyping: true });
    host!.emit('input-activity', { isTyping: 'yes', isClicking: false, idleSeconds: -1 });
    expect(pet.getState()).toMatchObject({ anim: 'typing', isTyping: true });
    host!.emit('input-activity', quiet(0));
    expect(pet.getState()).toMatchObject({ anim: 'idle', isTyping: false });
  });

  it('asks for the idle time every 5 s without events, so the pet falls asleep', async () => {
    await start();
    await vi.advanceTimersByTimeAsync(4000);
    host!.emit('input-activity', quiet(0));
    await vi.advanceTimersByTimeAsync(4999);
    expect(host!.callsOf('get_input_activity')).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host!.callsOf('get_input_activity')).toHaveLength(1);
    expect(pet.getState()).toMatchObject({ anim: 'sleepy', idleSeconds: 400 });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(host!.callsOf('get_input_activity')).toHaveLength(3);
  });

  it('stops listening and asking when stopped', async () => {
    await start();
    stop();
    await vi.advanceTimersByTimeAsync(20_000);
    host!.emit('input-activity', { isTyping: true, isClicking: false, idleSeconds: 0 });
    expect(host!.callsOf('get_input_activity')).toHaveLength(0);
    expect(host!.callsOf('event:unlisten')).toHaveLength(1);
    expect(pet.getState().anim).toBe('idle');
  });
});

describe('pet behaviour in a plain browser', () => {
  it('falls back to presses in the page and says so', async () => {
    await start();
    await vi.advanceTimersByTimeAsync(CHANNEL_WAIT_MS);
    expect(console.warn).toHaveBeenCalledWith(
      'input monitor unavailable, following key and mouse presses in the page:',
      expect.any(Error),
    );
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'x' }));
    expect(pet.getState()).toMatchObject({ anim: 'typing', isTyping: true });
  });
});
